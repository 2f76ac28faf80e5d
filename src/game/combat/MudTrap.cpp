/*
 * Builds mud pools from level entries and slows the riders who enter them. Register ties a "mud"
 * entry to Read, which yields a Def, and to Build, which assembles the trigger, picture and
 * particles from it. In play Obstance finds the rider, disarms the trap and calls Act, so the
 * reload rule is the inherited one.
 */
#include "game/combat/MudTrap.hpp"

#include "engine/content/JsonReader.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/combat/HazardLog.hpp"
#include "game/combat/ViewGate.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

// Mud treats the sides alike, so the side goes unused.
void MudTrap::Act(BikeControllerAbstract& rider, std::string_view) {
    // The splash is heard only as the rider goes in, not every reload it stays.
    const bool isFresh = rider.slowCount <= 0;
    if (HazardLog* log = HazardLog::Instance) log->Harm(rider, kind);
    if (isFresh) Report(rider, kind);
    rider.Mud();
}

namespace {

MudTrap::Def Read(const engine::JsonReader& entry) {
    MudTrap::Def def;
    def.width = entry.OptInRange<float>("width", def.width, 1.0f, 20.0f);
    def.targets = HazardBuilder::ReadTargets(entry);
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const MudTrap::Def& def) {
    engine::GameObject* root = HazardBuilder::Root(site, object, "MudTrap", "Trap", GameLayers::TrapZone);
    auto* trap = root->AddComponent<MudTrap>();
    HazardBuilder::Arm(site, *trap, site.content.hazards.traps.mud, def.targets);
    trap->kind = HazardKind::Mud;
    trap->actSFX = HazardBuilder::Clip(site, "mudSplash");
    auto* zone = root->AddComponent<engine::BoxCollider2D>();
    zone->isTrigger = true;
    zone->size = {def.width, 0.5f};
    // Half the height as offset puts the zone's lower edge at the root: it covers 0 to 0.5
    // upwards.
    zone->offset = {0.0f, 0.5f * 0.5f};
    HazardBuilder::Look(site, root, "Look", "trap_mud_pool", {0.0f, 0.0f}, 21, {def.width / 3.0f, 1.0f});
    if (engine::ParticleSystem* ps = HazardBuilder::Effect(site, root, "TrapMud", {0.0f, 0.05f})) {
        ps->boxSize.x = def.width * 0.85f;
        // Emission follows the width, so a pool 6 wide emits twice as much as one 3 wide and looks
        // as dense.
        ps->rateOverTime *= def.width / 3.0f;
        root->AddComponent<ViewGate>()->effects.push_back(ps);
        // The cap grows in step, or a wide pool would run short of particles; the added one makes
        // up for the cut fraction.
        ps->maxParticles = static_cast<int>(static_cast<float>(ps->maxParticles) * def.width / 3.0f) + 1;
    }
    return root;
}

}  // namespace

void MudTrap::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("mud", {"width", "targets"}, Read, Build);
}

}  // namespace game
