#pragma once

#include <cstdint>

namespace engine {

// A virtual button source ("touch.throttle") looked up once by name.
struct VirtualSourceId {
    int32_t index = -1;

    constexpr bool isValid() const { return index >= 0; }
    constexpr bool operator==(const VirtualSourceId&) const = default;
};

}  // namespace engine
