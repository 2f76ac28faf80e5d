#pragma once

#include "engine/core/Vector2.hpp"

namespace engine {

// Axis-aligned rectangle in pixel or canvas space: x, y is the top-left corner (y grows down).
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool operator==(const RectF&) const = default;
    constexpr Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

}  // namespace engine
