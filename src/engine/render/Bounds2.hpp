/*
 * Keeps a box as its two extreme corners, with growing, overlap and containment tests and a
 * transform built on them. An empty box is stored inverted, min above max, so growing needs no
 * special case for the first point.
 */
#pragma once

#include <algorithm>
#include <limits>

#include "engine/core/Affine2.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

// Axis-aligned box in world or local units (y up). Starts empty; Encapsulate grows it.
struct Bounds2 {
    // The first point replaces both corners: Encapsulate({2, 3}) makes min and max (2, 3). A box
    // of one point is therefore not empty.
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};

    static constexpr Bounds2 FromMinMax(Vector2 lo, Vector2 hi) {
        Bounds2 b;
        b.min = lo;
        b.max = hi;
        return b;
    }
    static constexpr Bounds2 FromCenter(Vector2 center, Vector2 halfExtents) {
        return FromMinMax(center - halfExtents, center + halfExtents);
    }

    constexpr bool isEmpty() const { return min.x > max.x || min.y > max.y; }
    constexpr Vector2 Center() const { return (min + max) * 0.5f; }
    constexpr Vector2 Size() const { return max - min; }

    constexpr void Encapsulate(Vector2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    constexpr void Encapsulate(const Bounds2& o) {
        // Without this check the inverted corners of an empty box would stretch this one across
        // the whole float range.
        if (o.isEmpty()) return;
        Encapsulate(o.min);
        Encapsulate(o.max);
    }
    constexpr void Expand(float amount) {
        min -= Vector2{amount, amount};
        max += Vector2{amount, amount};
    }
    constexpr bool Intersects(const Bounds2& o) const {
        // Boxes that only share an edge or a corner count as intersecting.
        return !isEmpty() && !o.isEmpty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y &&
               o.min.y <= max.y;
    }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }

    // The box around this one's four corners after `m` (rotation and shear grow it).
    Bounds2 Transformed(const Affine2& m) const {
        // The inverted corners would otherwise come out as a huge box instead of an empty one.
        if (isEmpty()) return {};
        Bounds2 out;
        out.Encapsulate(m.Apply(min));
        out.Encapsulate(m.Apply(max));
        out.Encapsulate(m.Apply({min.x, max.y}));
        out.Encapsulate(m.Apply({max.x, min.y}));
        return out;
    }
};

}  // namespace engine
