/*
 * Stateless float helpers for clamping, blending, stepping towards a target and handling angles in
 * degrees.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// The small set of scalar helpers gameplay code leans on.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Returns the target itself once it is within maxDelta, so repeated calls never overshoot: 9
    // towards 10 by 3 gives 10.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if ((target - current) <= maxDelta && (current - target) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Shortest signed difference between two angles in degrees, in -180..180.
    static float DeltaAngle(float current, float target) {
        // fmod keeps the sign of the difference: 350 to 10 gives -340, and adding 360 turns that
        // into 20.
        float d = std::fmod(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        return d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
};

}  // namespace engine
