#pragma once

#include "engine/core/Color.hpp"
#include "engine/render/Drawable.hpp"

namespace engine {
class Sprite;
}

namespace game {

// A backdrop band tiled sideways behind the track. It drifts at `factor` of the
// camera's speed (0 stays with the camera, 1 moves with the world) and sits at a
// height relative to the camera, so rounds laid out below one another share it.
class ParallaxLayer : public engine::Drawable {
public:
    const engine::Sprite* sprite = nullptr;
    float tileWidth = 40.0f;
    float factor = 0.3f;
    float heightBelowCenter = 3.0f;  // the band's base this far under the view centre
    float scale = 1.0f;
    engine::Color tint = engine::Color::White();

    void Draw(engine::DrawList& list, const engine::Affine2& world) override;
};

}  // namespace game
