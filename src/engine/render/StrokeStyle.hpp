#pragma once

#include "engine/core/Color.hpp"
#include "engine/render/Shape.hpp"

namespace engine {

// A thick line whose width and colour run from the first point to the last by arc
// length, which is what trails (tapering, fading) and gradient lines need.
struct StrokeStyle {
    float width = 0.05f;
    float endWidth = -1.0f;  // negative: same as width
    Color color = Color::White();
    Color endColor = Color::White();
    LineCap cap = LineCap::Round;
    bool closed = false;
    // Soft edge, in the same units as width; 0 leaves the edges hard.
    float feather = 0.0f;

    StrokeStyle() = default;
    StrokeStyle(float w, Color c, LineCap lineCap = LineCap::Round)
        : width(w), color(c), endColor(c), cap(lineCap) {}
};

}  // namespace engine
