#pragma once

#include "engine/core/Scene.hpp"
#include "engine/core/Vector2.hpp"
#include "game/app/GameContent.hpp"
#include "game/flow/GroundMaterial.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace engine {
class Sprite;
class SpriteLibrary;
}  // namespace engine

namespace game {

class ArenaLevelMap;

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
    // A chapter's colours (the last chapter's for a number past them), and its ground paint.
    static const GameContent::Chapter& ChapterOf(const GameContent& content, int chapter);
    static GroundMaterial ChapterMaterial(const GameContent::Chapter& chapter);
    // A child of `parent` at `at` (local) that draws `sprite` in the given sorting order.
    static engine::GameObject* SpriteObject(engine::Scene& scene, engine::GameObject* parent,
                                            const char* name, const engine::Sprite* sprite,
                                            engine::Vector2 at, int sorting, float scale = 1.0f);

    // The height, in round `r`'s own frame, that round r's "Goal" trigger spans: from
    // just under its ground at the goal up to just under the track of the round above.
    // The tracks are solid from both sides, so a rider of this round is always inside
    // that span at the goal and a rider of any other round never is.
    struct Span {
        float bottom = 0.0f;
        float top = 0.0f;
    };
    static Span GoalSpan(const LevelData& data, size_t r);
    // The round whose track lies under `at` (map frame: round r's origin is at
    // y = -20 r): the one with the highest surface at or below it. -1 for none.
    static int RoundUnder(const LevelData& data, engine::Vector2 at);

    // Rounds sit this far apart vertically, each below the previous one.
    static constexpr float kRoundSpacing = 20.0f;
};

}  // namespace game
