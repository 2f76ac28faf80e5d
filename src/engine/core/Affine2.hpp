/*
 * Builds, chains, applies and inverts 2D transforms stored as six floats. TRS makes a map that
 * scales first, then rotates, then translates; operator* joins maps, and the three readers at the
 * end recover the parts.
 */
#pragma once

#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 TRS(Vector2 t, float degrees, Vector2 s) {
        const float r = degrees * Mathf::Deg2Rad;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    // The right operand acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)), so swapping the
    // operands changes the result.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as suits directions and offsets.
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    Affine2 Inverse() const {
        const float det = a * d - b * c;
        // A collapsed map, such as one with a zero scale, returns identity instead of dividing by
        // zero.
        if (std::fabs(det) < 1e-12f) return {};
        const float inv = 1.0f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    Vector2 Translation() const { return {tx, ty}; }
    float RotationDegrees() const { return std::atan2(b, a) * Mathf::Rad2Deg; }
    Vector2 Scale() const {
        const float sx = std::sqrt(a * a + b * b);
        // The sign of the determinant puts a mirror on y: TRS scale (-2, 3) at 0 degrees reads
        // back as (2, -3) with half a turn.
        const float det = a * d - b * c;
        const float sy = sx > 1e-12f ? det / sx : std::sqrt(c * c + d * d);
        return {sx, sy};
    }
};

}  // namespace engine
