/*
 * Draws one sprite repeatedly across the camera's view, shifting the row with the camera to
 * suggest depth. It keeps no state between frames and works out the tile positions from the camera
 * each time.
 */
#include "game/flow/ParallaxLayer.hpp"

#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

void ParallaxLayer::Draw(engine::DrawList& list, const engine::Affine2&) {
    if (sprite == nullptr || sprite->isEmpty() || tileWidth <= 0.0f) return;
    const auto* system = scene().GetSystem<engine::RenderSystem>();
    const engine::Camera* cam = system != nullptr ? system->camera() : nullptr;
    if (cam == nullptr) return;
    const engine::Vector2 center = cam->ViewCenter();
    const engine::Vector2 half = cam->HalfExtents();
    const float width = tileWidth * scale;
    // The band scrolls by (1 - factor) of the camera's motion relative to the screen.
    const float drift = center.x * factor;
    const float left = center.x - half.x;
    // Finds the last tile position at or left of the view's edge. With width 40, factor 0.3,
    // centre 100 and half-width 15, drift is 30 and left is 85; floor(55 / 40) is 1, so tiles are
    // drawn at 70 and 110.
    const float first = std::floor((left - drift) / width) * width + drift;
    const float baseY = center.y - heightBelowCenter;
    for (float x = first; x < center.x + half.x; x += width) {
        list.AddSprite(*sprite, engine::Affine2::TRS({x, baseY}, 0.0f, {scale, scale}), tint);
    }
}

}  // namespace game
