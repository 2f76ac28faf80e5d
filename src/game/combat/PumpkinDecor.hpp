#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelObjectRegistry;

// A pumpkin by the track: each one picks its look from `sprites` and a size between
// 0.6 and 1.2, always as tall as it is wide.
class PumpkinDecor : public engine::Component {
public:
    struct Def {};
    static void Register(LevelObjectRegistry& registry);

    engine::SpriteRenderer* sr = nullptr;
    std::vector<const engine::Sprite*> sprites;

    void Start() override;
};

}  // namespace game
