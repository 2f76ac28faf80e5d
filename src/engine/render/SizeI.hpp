#pragma once

namespace engine {

// A size in whole pixels.
struct SizeI {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const SizeI&) const = default;
};

}  // namespace engine
