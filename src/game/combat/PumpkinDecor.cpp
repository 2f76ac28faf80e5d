/*
 * Places pumpkins from level files and varies them when they start. The registered builder makes
 * the object with a first picture and gathers the sprites it may show; Start then draws one sprite
 * and one size at random.
 */
#include "game/combat/PumpkinDecor.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

void PumpkinDecor::Start() {
    if (sr == nullptr || sprites.empty()) return;
    engine::Random& rng = Rand();
    // The draw must leave out its upper bound, since an index equal to the size would be past the
    // end.
    sr->sprite = sprites[static_cast<size_t>(rng.Range(0, static_cast<int>(sprites.size())))];
    const float s = rng.Range(0.6f, 1.2f);
    transform()->SetLocalScale({s, s});
}

void PumpkinDecor::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>(
        "pumpkin", {}, [](const engine::JsonReader&) { return Def{}; },
        [](const LevelObjectRegistry::Site& site, const LevelData::Object& object, const Def&) {
            engine::GameObject* root =
                HazardBuilder::Root(site, object, "Pumpkin", "Untagged", GameLayers::Default);
            auto* pumpkin = root->AddComponent<PumpkinDecor>();
            pumpkin->sr = HazardBuilder::Look(site, root, "Look", "pumpkin_0", {0.0f, 0.0f}, -4);
            // A picture the art lacks is left out of the draw; with none found, Start returns
            // early and the first look stays at its built size.
            for (const char* name : {"pumpkin_0", "pumpkin_1", "pumpkin_2"}) {
                if (const engine::Sprite* s = site.art.Find(name)) pumpkin->sprites.push_back(s);
            }
            return root;
        });
}

}  // namespace game
