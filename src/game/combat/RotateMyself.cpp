/*
 * Builds windmills and gears from level entries and keeps their wheels turning. Each registered
 * kind reads the same two settings and passes its own pictures and hub height to one shared
 * builder, which puts the spinning component on the wheel.
 */
#include "game/combat/RotateMyself.hpp"

#include "engine/content/JsonReader.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

// Must run before Update, which uses the stored transform without a check.
void RotateMyself::Start() { trans = transform(); }

// Scaled by frame time: at 40 degrees per second, half a second turns it 20 degrees whatever the
// frame rate.
void RotateMyself::Update() { trans->SetRotation(trans->rotation() + speed.z * time().deltaTime); }

namespace {

// An omitted key keeps Def's default; a negative speed turns the wheel clockwise.
RotateMyself::Def Read(const engine::JsonReader& entry) {
    RotateMyself::Def def;
    def.speed = entry.OptInRange<float>("speed", def.speed, -1080.0f, 1080.0f);
    def.scale = entry.OptInRange<float>("scale", def.scale, 0.2f, 5.0f);
    return def;
}

// Behind the riders with the rest of the scenery; the turning part sits on a stand
// (a windmill's tower) or on its own (a cog on a wall).
engine::GameObject* Turning(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                            const RotateMyself::Def& def, const char* name, const char* stand,
                            const char* wheel, engine::Vector2 hub) {
    engine::GameObject* root = HazardBuilder::Root(site, object, name, "Untagged", GameLayers::Default);
    // Scaling the root sizes the stand, the wheel and the hub's height together, so at scale 2 the
    // windmill's hub sits at 5.4 instead of 2.7.
    root->transform().SetLocalScale({def.scale, def.scale});
    if (stand != nullptr) HazardBuilder::Look(site, root, "Stand", stand, {0.0f, 0.0f}, -4);
    engine::SpriteRenderer* turning = HazardBuilder::Look(site, root, "Turning", wheel, hub, -4);
    // The spin goes on the wheel's own object; on the root it would swing the stand around as
    // well.
    auto* spin = turning->gameObject()->AddComponent<RotateMyself>();
    spin->speed = {0.0f, 0.0f, def.speed};
    return root;
}

}  // namespace

void RotateMyself::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>(
        "windmill", {"speed", "scale"}, Read,
        [](const LevelObjectRegistry::Site& site, const LevelData::Object& o, const Def& d) {
            return Turning(site, o, d, "Windmill", "windmill_tower", "windmill_sails", {0.0f, 2.7f});
        });
    registry.Add<Def>("gear", {"speed", "scale"}, Read,
                      [](const LevelObjectRegistry::Site& site, const LevelData::Object& o, const Def& d) {
                          return Turning(site, o, d, "Gear", nullptr, "gear", {0.0f, 0.7f});
                      });
}

}  // namespace game
