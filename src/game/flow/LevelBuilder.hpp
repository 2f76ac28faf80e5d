#pragma once

#include "engine/core/Scene.hpp"
#include "engine/core/Vector2.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace engine {
class Sprite;
class SpriteLibrary;
}  // namespace engine

namespace game {

class ArenaLevelMap;
struct GameContent;

// Turns a level file into its scene objects: the level map, one object per round with
// its ground (collider and drawing), the "Goal" trigger, the "Trigger" marks and the
// objects it places, each built by its type in `objects`. Drawings made here are kept
// in `runtimeArt`.
class LevelBuilder {
public:
    static ArenaLevelMap* Build(engine::Scene& scene, engine::Transform* parent, const LevelData& data,
                                int chapter, const GameContent& content, engine::SpriteLibrary& runtimeArt,
                                const LevelObjectRegistry& objects = LevelObjectRegistry::Standard());
    // The surface height at x over a round's ground, or `fallback` where none covers x.
    static float SurfaceY(const LevelData::Round& round, float x, float fallback = 0.0f);
    // A child of `parent` at `at` (local) that draws `sprite` in the given sorting order.
    static engine::GameObject* SpriteObject(engine::Scene& scene, engine::GameObject* parent,
                                            const char* name, const engine::Sprite* sprite,
                                            engine::Vector2 at, int sorting, float scale = 1.0f);
};

}  // namespace game
