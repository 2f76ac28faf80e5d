#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace engine {
class Sprite;
}

namespace game {

class ParallaxLayer;
class SkyBackdrop;
struct GameContent;

// The level's backdrop: a sky and two parallax bands, one look per chapter.
class BackGroundManager : public engine::Component, public engine::Published<BackGroundManager> {
public:
    std::vector<const engine::Sprite*> lightSprites;  // the far band of each chapter
    std::vector<const engine::Sprite*> viewSprites;   // the near band
    ParallaxLayer* lightSpriteRenderer = nullptr;
    ParallaxLayer* viewSpriteRenderer = nullptr;
    SkyBackdrop* sky = nullptr;
    const GameContent* content = nullptr;
    int stage = -1;

    void Awake() override { Publish(); }
    void Set(int stageIndex);
    void Clear();
};

}  // namespace game
