/*
 * Builds a fire trap from a level entry and runs it. Register ties the "fire" type to Read, which
 * takes the settings from JSON, and Build, which assembles the trigger zone, the sprites and the
 * particles. From then on Update flickers the flames, and Act hurts and burns a rider and plays
 * the flash.
 */
#include "game/combat/FireTrap.hpp"

#include <cmath>

#include "engine/content/JsonReader.hpp"
#include "engine/core/Time.hpp"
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

void FireTrap::Update() {
    Obstance::Update();
    if (flames == nullptr) return;
    // Two unrelated waves so the flicker never settles into a visible beat.
    const float t = time().time;
    // The two amplitudes add up to 0.2, so the height stays between 0.8 and 1.2.
    const float lick = 1.0f + 0.12f * std::sin(t * 17.0f) + 0.08f * std::sin(t * 7.3f + 1.7f);
    // Only the height is replaced; x keeps the stretch that Build gave the flames to match the
    // trap's width.
    const engine::Vector2 base = flames->localScale();
    flames->SetLocalScale({base.x, lick});
}

void FireTrap::Act(BikeControllerAbstract& rider, std::string_view) {
    Report(rider, kind);
    rider.OnDamaged(this, gameObject(), damage, false, false, false);
    // The burn is a share of the trap's damage: damage 20 with a share of 0.5 passes 10.
    rider.Burn(damage * burnShare);
    // The flames lick up the rider they caught (the hit's own splash and number come
    // from the rider); a shield turns them away.
    if (EffectManager* fx = EffectManager::Instance; fx != nullptr && !rider.isShielding) {
        const engine::Vector3 at = rider.BodyPosition();
        // The flash starts 0.4 above the body position, and the direction (0, 1) makes FireEffect
        // turn it by 90 degrees, so it points up.
        fx->PlayAt(EffectManager::kFireFlash, {at.x, at.y + 0.4f, 0.0f}, {0.0f, 1.0f, 0.0f});
    }
}

namespace {

FireTrap::Def Read(const engine::JsonReader& entry) {
    FireTrap::Def def;
    // A missing width keeps the default from Def.
    def.width = entry.OptInRange<float>("width", def.width, 0.6f, 20.0f);
    def.targets = HazardBuilder::ReadTargets(entry);
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const FireTrap::Def& def) {
    engine::GameObject* root = HazardBuilder::Root(site, object, "FireTrap", "Trap", GameLayers::TrapZone);
    auto* trap = root->AddComponent<FireTrap>();
    HazardBuilder::Arm(site, *trap, site.content.hazards.traps.fire, def.targets);
    trap->burnShare = site.content.hazards.burnShare;
    trap->kind = HazardKind::Fire;
    trap->actSFX = HazardBuilder::Clip(site, "fireBurst");
    auto* zone = root->AddComponent<engine::BoxCollider2D>();
    zone->isTrigger = true;
    zone->size = {def.width, 0.8f};
    // Half the zone's height, so the box reaches from the root's own level up to 0.8 above it.
    zone->offset = {0.0f, 0.4f};
    // The art is scaled by width / 2.4, so a trap 4.8 wide shows it at twice its width and
    // unchanged height.
    HazardBuilder::Look(site, root, "Look", "trap_fire_pit", {0.0f, 0.0f}, 21, {def.width / 2.4f, 1.0f});
    trap->flames = HazardBuilder::Look(site, root, "Flames", "trap_fire_flames", {0.0f, 0.0f}, 25,
                                       {def.width / 2.4f, 1.0f})
                       ->transform();
    if (engine::ParticleSystem* ps = HazardBuilder::Effect(site, root, "TrapFire", {0.0f, 0.05f})) {
        ps->boxSize.x = def.width * 0.85f;
        // The rate grows with the width, which keeps the flames equally dense on narrow and wide
        // traps.
        ps->rateOverTime *= def.width / 2.4f;
        root->AddComponent<ViewGate>()->effects.push_back(ps);
        // The particle limit scales like the rate. The cast drops the fraction and the added 1
        // makes up for it: a limit of 30 at width 0.6 gives 7.5, then 7, then 8.
        ps->maxParticles = static_cast<int>(static_cast<float>(ps->maxParticles) * def.width / 2.4f) + 1;
    }
    return root;
}

}  // namespace

void FireTrap::Register(LevelObjectRegistry& registry) {
    // The key list names the same two settings that Read handles, so a new setting needs both
    // changed.
    registry.Add<Def>("fire", {"width", "targets"}, Read, Build);
}

}  // namespace game
