/*
 * Catches riders in a trap's trigger and harms one per reload, and places floor spikes from level
 * entries. OnTriggerStay2D matches a contact against the target sides, then Disarm closes the trap
 * and Act applies the harm; Update runs loadingTime down and opens it again. canDoDamage is the
 * gate between the two. Subclasses can override Matches and Act and keep this cycle.
 */
#include "game/combat/Obstance.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/JsonReader.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/combat/HazardFx.hpp"
#include "game/combat/HazardLog.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {

// The length test leaves no room for text between side and suffix: "PlayerHead" has 6 + 4 letters
// and so fits "Player".
bool IsHeadOf(std::string_view tag, std::string_view side) {
    constexpr std::string_view kHead = "Head";
    return tag.size() == side.size() + kHead.size() && tag.starts_with(side) && tag.ends_with(kHead);
}

}  // namespace

void Obstance::Start() {
    // Added on top of the tuned value, so that must be set before Start runs: 10 at level 4
    // becomes 10 + 4 * 1.35 = 15.4.
    damage += static_cast<float>(GameController::Instance->currentLevel) * damagePerLevel;
    _transform = transform();
}

void Obstance::Update() {
    if (loadingTime > 0.0f) {
        loadingTime -= time().deltaTime;
    } else {
        // Reached on the update after the time ran out, and again on each later one while the trap
        // stays armed.
        canDoDamage = true;
    }
}

bool Obstance::Matches(std::string_view tag, std::string_view side) const {
    return tag == side || IsHeadOf(tag, side);
}

float Obstance::DamageFor(std::string_view side) const {
    // With the default tuning a bot takes the floor of 10 until damage passes 23; at 46 it takes
    // 20.
    return side == "Player" ? damage : std::max(botDamageFloor, damage / botDamageDivisor);
}

void Obstance::Disarm() {
    canDoDamage = false;
    loadingTime = reloadTime;
}

void Obstance::OnTriggerStay2D(engine::Collider2D* other) {
    if (!canDoDamage) return;
    const std::string& tag = other->gameObject()->tag;
    for (const std::string& side : target) {
        if (!Matches(tag, side)) continue;
        auto* rider = other->GetComponentInParent<BikeControllerAbstract>();
        // A wreck lying in the trap, or a rider past the finish, is out of the race: it
        // must not keep the trap disarmed for those still in it.
        if (rider == nullptr || rider->isDead || rider->isFinished) return;
        // Disarmed before Act, so a further contact in the same step finds the trap closed.
        Disarm();
        Act(*rider, side);
        return;
    }
}

void Obstance::Act(BikeControllerAbstract& rider, std::string_view side) {
    Report(rider, kind);
    rider.OnDamaged(this, gameObject(), DamageFor(side), false, false, false);
}

void Obstance::Report(const BikeControllerAbstract& rider, HazardKind as) const {
    // The log is optional; without one the sound call is still made.
    if (HazardLog* log = HazardLog::Instance) log->Harm(rider, as);
    HazardFx::PlayAt(scene(), actSFX, rider.BodyPosition());
}

namespace {

Obstance::Def ReadSpikes(const engine::JsonReader& entry) {
    Obstance::Def def;
    def.width = entry.OptInRange<float>("width", def.width, 0.5f, 20.0f);
    def.targets = HazardBuilder::ReadTargets(entry);
    return def;
}

engine::GameObject* BuildSpikes(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                                const Obstance::Def& def) {
    engine::GameObject* root = HazardBuilder::Root(site, object, "Spikes", "Trap", GameLayers::TrapZone);
    auto* trap = root->AddComponent<Obstance>();
    HazardBuilder::Arm(site, *trap, site.content.hazards.traps.spikes, def.targets);
    trap->kind = HazardKind::Spikes;
    trap->actSFX = HazardBuilder::Clip(site, "spikeStab");
    auto* zone = root->AddComponent<engine::BoxCollider2D>();
    zone->isTrigger = true;
    zone->size = {def.width, 0.45f};
    zone->offset = {0.0f, 0.22f};
    // Half-unit clusters side by side, stretched a little to fill the strip exactly.
    const int count = std::max(1, static_cast<int>(std::lround(def.width / 0.5f)));
    // A width of 1.2 gives 2.4, rounded to 2 clusters of 0.6, centred at -0.3 and 0.3 and each
    // stretched 1.2 times.
    const float step = def.width / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = -def.width * 0.5f + step * (static_cast<float>(i) + 0.5f);
        HazardBuilder::Look(site, root, "Spike", "trap_spikes", {x, 0.0f}, 6, {step / 0.5f, 1.0f});
    }
    return root;
}

}  // namespace

void Obstance::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("spikes", {"width", "targets"}, ReadSpikes, BuildSpikes);
}

}  // namespace game
