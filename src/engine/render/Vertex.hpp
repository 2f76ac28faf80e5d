#pragma once

#include <cstdint>

namespace engine {

// One corner of a coloured triangle. rgba packs 0xRRGGBBAA (Color::ToRGBA8), so a
// whole sprite's colours are baked once and only tinted at draw time.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t rgba = 0xFFFFFFFFu;
};

}  // namespace engine
