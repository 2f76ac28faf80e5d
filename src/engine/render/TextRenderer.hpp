#pragma once

#include <string>

#include "engine/core/Vector2.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/TextStyle.hpp"

namespace engine {

// A label in the world (names over riders, floating numbers), anchored at the
// transform's drawn position plus `offset`. Sizes in style are world units; the text
// stays upright however the transform turns.
class TextRenderer : public Drawable {
public:
    std::string text;
    TextStyle style;
    Vector2 offset;

    void Draw(DrawList& list, const Affine2& world) override;
    bool GetWorldBounds(const Affine2& world, Bounds2& out) const override;
};

}  // namespace engine
