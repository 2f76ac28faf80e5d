#pragma once

#include "engine/core/Scene.hpp"
#include "game/flow/LevelData.hpp"

namespace engine {
class SpriteLibrary;
}

namespace game {

class ArenaLevelMap;
struct GameContent;

// Turns a level file into its scene objects: the level map, one object per round with
// its ground (collider and drawing), the "Goal" trigger, the "Trigger" marks and the
// scenery. Drawings made here are kept in `runtimeArt`.
class LevelBuilder {
public:
    static ArenaLevelMap* Build(engine::Scene& scene, engine::Transform* parent, const LevelData& data,
                                int chapter, const GameContent& content, engine::SpriteLibrary& runtimeArt);
    // The surface height at x over a round's ground, or `fallback` where none covers x.
    static float SurfaceY(const LevelData::Round& round, float x, float fallback = 0.0f);
};

}  // namespace game
