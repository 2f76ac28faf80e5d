/*
 * Provides a plain 2D float vector with arithmetic, length, interpolation and angle helpers.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // Lengths up to 1e-6 give the zero vector, which avoids dividing by zero.
        return m > 1e-6f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Angle in degrees between two directions, 0..180.
    static float Angle(Vector2 a, Vector2 b);
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

inline float Vector2::Angle(Vector2 a, Vector2 b) {
    // One root of the product replaces two: (1,0) and (0,2) give sqrt(1 * 4) = 2, a cosine of 0
    // and so 90 degrees.
    const float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // A zero-length input has no direction and gives 0.
    if (denom < 1e-12f) return 0.0f;
    float c = Dot(a, b) / denom;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * 57.29577951308232f;
}

}  // namespace engine
