/*
 * Poisons riders that touch a pool and builds that pool from level data. Register hands Read and
 * Build to the registry under "toxic": Read turns a JSON entry into a Def, and Build turns the Def
 * into an object with a trigger box, a sprite and bubbles, sized from the one width. Act then runs
 * for a rider the trap acts on.
 */
#include "game/combat/ToxicTrap.hpp"

#include "engine/content/JsonReader.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/combat/ViewGate.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

void ToxicTrap::Act(BikeControllerAbstract& rider, std::string_view) {
    Report(rider, kind);
    // A splash of the pool on the rider as the poison takes (no number: the ticks show theirs).
    const bool isFresh = rider.toxicCount <= 0;
    // The count is read before this call, so the splash is judged on the rider's state before this
    // dose: one already poisoned is dosed again without a second splash.
    rider.Poison(damage);
    if (EffectManager* fx = EffectManager::Instance; fx != nullptr && isFresh && !rider.isShielding) {
        fx->PlayAt(EffectManager::kPoisonImpact, rider.BodyPosition());
    }
}

namespace {

ToxicTrap::Def Read(const engine::JsonReader& entry) {
    ToxicTrap::Def def;
    def.width = entry.OptInRange<float>("width", def.width, 0.6f, 20.0f);
    def.targets = HazardBuilder::ReadTargets(entry);
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const ToxicTrap::Def& def) {
    engine::GameObject* root = HazardBuilder::Root(site, object, "ToxicTrap", "Trap", GameLayers::TrapZone);
    auto* trap = root->AddComponent<ToxicTrap>();
    HazardBuilder::Arm(site, *trap, site.content.hazards.traps.toxic, def.targets);
    trap->kind = HazardKind::Toxic;
    trap->actSFX = HazardBuilder::Clip(site, "toxicSplash");
    auto* zone = root->AddComponent<engine::BoxCollider2D>();
    zone->isTrigger = true;
    zone->size = {def.width, 0.6f};
    // Raised by half its height, the box spans 0 to 0.6 above the object's origin.
    zone->offset = {0.0f, 0.6f * 0.5f};
    HazardBuilder::Look(site, root, "Look", "trap_toxic_pool", {0.0f, 0.0f}, 21, {def.width / 3.0f, 1.0f});
    if (engine::ParticleSystem* ps = HazardBuilder::Effect(site, root, "TrapToxic", {0.0f, 0.05f})) {
        ps->boxSize.x = def.width * 0.85f;
        ps->rateOverTime *= def.width / 3.0f;
        root->AddComponent<ViewGate>()->effects.push_back(ps);
        // Scaled like the rate. The added 1 keeps room for a particle after truncation: a preset
        // of 4 at width 0.6 gives 0.8, cut to 0, then 1.
        ps->maxParticles = static_cast<int>(static_cast<float>(ps->maxParticles) * def.width / 3.0f) + 1;
    }
    return root;
}

}  // namespace

void ToxicTrap::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("toxic", {"width", "targets"}, Read, Build);
}

}  // namespace game
