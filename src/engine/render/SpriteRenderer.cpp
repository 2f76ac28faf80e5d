/*
 * Draws one shared sprite under a world transform, using the same mirrored placement for painting
 * and for bounds so that the two agree.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/render/DrawList.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

Affine2 SpriteRenderer::Placement(const Affine2& world) const {
    if (!flipX && !flipY) return world;
    // The mirror is the right-hand factor, so it acts in the sprite's local space before the world
    // transform.
    return world * Affine2::TRS({}, 0.0f, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
}

void SpriteRenderer::Draw(DrawList& list, const Affine2& world) {
    if (sprite == nullptr || color.a <= 0.0f) return;
    list.AddSprite(*sprite, Placement(world), color);
}

bool SpriteRenderer::GetWorldBounds(const Affine2& world, Bounds2& out) const {
    if (sprite == nullptr) {
        out = {};  // nothing to draw: always out of view
        return true;
    }
    out = sprite->bounds().Transformed(Placement(world));
    return true;
}

}  // namespace engine
