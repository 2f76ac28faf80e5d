#pragma once

#include "engine/core/Color.hpp"
#include "engine/render/Drawable.hpp"

namespace engine {

class Sprite;

// Draws a shared sprite at its transform's drawn pose.
class SpriteRenderer : public Drawable {
public:
    const Sprite* sprite = nullptr;  // owned by a SpriteLibrary or whoever built it
    Color color = Color::White();    // multiplied into the sprite's own colours
    bool flipX = false;              // mirrors about the local y axis (facing left)
    bool flipY = false;

    void Draw(DrawList& list, const Affine2& world) override;
    bool GetWorldBounds(const Affine2& world, Bounds2& out) const override;

private:
    Affine2 Placement(const Affine2& world) const;
};

}  // namespace engine
