#pragma once

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };
// Which part of the text's line box sits on the anchor point.
enum class TextBaseline { Top, Middle, Bottom };

// How a string is drawn. Sizes are in the units of the space it is drawn in: world
// units for labels over riders, canvas units (1920 x 1080 reference) for the HUD.
struct TextStyle {
    float size = 0.3f;  // font size (the em square), like a point size
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextBaseline baseline = TextBaseline::Middle;
    bool bold = false;
    // Ring around the glyphs so text stays readable over the busy track; 0 turns it off.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    // Drop shadow offset (x right, y down, same units as size); zero turns it off.
    Vector2 shadowOffset{};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.6f};
};

}  // namespace engine
