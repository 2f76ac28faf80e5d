/*
 * Adds twelve decoration types to the level object registry, all sharing one definition and one
 * pair of functions. Read turns a level's JSON entry into a Def, and Build uses that Def to place
 * a sprite in the scene. The types differ only in the name that goes into the sprite lookup.
 */
#include "game/flow/Scenery.hpp"

#include <string_view>

#include "engine/content/JsonReader.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

namespace {

// Behind the ground, the goal gate and the round flags.
constexpr int kSceneryOrder = -4;

Scenery::Def Read(const engine::JsonReader& entry) {
    Scenery::Def def;
    def.rotation = entry.Opt<float>("rotation", 0.0f);
    def.scale = entry.OptInRange<float>("scale", 1.0f, 0.05f, 20.0f);
    def.variant = entry.Opt<std::string>("variant", "");
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const Scenery::Def& def) {
    // A "rock" with no variant looks up "scenery_rock_0", and with variant "2" it looks up
    // "scenery_rock_2".
    const std::string sprite = "scenery_" + object.type + "_" + (def.variant.empty() ? "0" : def.variant);
    engine::GameObject* deco =
        LevelBuilder::SpriteObject(site.scene, site.round, object.type.c_str(), site.art.Find(sprite),
                                   object.position, kSceneryOrder, def.scale);
    deco->transform().SetLocalRotation(def.rotation);
    return deco;
}

}  // namespace

void Scenery::Register(LevelObjectRegistry& registry) {
    // A type name is also the middle part of its sprite names, so renaming one here means renaming
    // its drawings too.
    for (const std::string_view type : {"rock", "bush", "tree", "cactus", "sign", "flag", "crate", "lamp",
                                        "fence", "pine", "crystal", "skull"}) {
        registry.Add<Def>(type, {"rotation", "scale", "variant"}, Read, Build);
    }
}

}  // namespace game
