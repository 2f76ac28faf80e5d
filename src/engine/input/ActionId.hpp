#pragma once

#include <cstdint>

namespace engine {

// An action looked up once by name; queries by id do no string work.
struct ActionId {
    int32_t index = -1;

    constexpr bool isValid() const { return index >= 0; }
    constexpr bool operator==(const ActionId&) const = default;
};

}  // namespace engine
