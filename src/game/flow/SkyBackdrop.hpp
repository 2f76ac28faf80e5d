#pragma once

#include "engine/core/Color.hpp"
#include "engine/render/Drawable.hpp"

namespace game {

// A vertical gradient filling the camera's view, drawn behind everything.
class SkyBackdrop : public engine::Drawable {
public:
    engine::Color top{0.45f, 0.7f, 0.95f, 1.0f};
    engine::Color bottom{0.8f, 0.9f, 1.0f, 1.0f};

    void Draw(engine::DrawList& list, const engine::Affine2& world) override;
};

}  // namespace game
