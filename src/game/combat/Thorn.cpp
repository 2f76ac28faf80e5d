#include "game/combat/Thorn.hpp"

#include "engine/content/JsonReader.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {

// Any collider of the side's riders: our bikes meet a thorn with the front wheel
// ("WheelPlayer") before their frame, and a swinging one with the head or body.
bool IsOfSide(std::string_view tag, std::string_view side) {
    if (tag == side) return true;
    const auto wrapped = [&](std::string_view before, std::string_view after) {
        return tag.size() == before.size() + side.size() + after.size() && tag.starts_with(before) &&
               tag.ends_with(after) && tag.substr(before.size(), side.size()) == side;
    };
    return wrapped("Wheel", "") || wrapped("Body", "") || wrapped("", "Head");
}

}  // namespace

void Thorn::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (other == nullptr) return;
    for (const std::string& side : target) {
        if (!IsOfSide(other->tag, side)) continue;
        Disarm();
        auto* rider = other->GetComponentInParent<BikeControllerAbstract>();
        if (rider == nullptr || rider->isDead || rider->isFinished) return;
        // A bike meeting it with its wheel and frame at once is one collision, not two.
        if (rider == lastRider_ && time().fixedTime == lastHitAt_) return;
        lastRider_ = rider;
        lastHitAt_ = time().fixedTime;
        Report(*rider, kind);
        rider->OnDamaged(this, gameObject(), damage, false, false, false);
        rider->OnKnockBack(other->transform().position().x < _transform->position().x);
        return;
    }
}

namespace {

Thorn::Def ReadThorn(const engine::JsonReader& entry) {
    Thorn::Def def;
    def.scale = entry.OptInRange<float>("scale", def.scale, 0.4f, 3.0f);
    def.targets = HazardBuilder::ReadTargets(entry);
    return def;
}

engine::GameObject* BuildThorn(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                               const Thorn::Def& def) {
    // Tagged as a trap, not a thorn: a bot jumps a thorn in its way; the "Thorn" tag
    // makes it duck, which only a swinging one needs.
    engine::GameObject* root = HazardBuilder::Root(site, object, "Thorn", "Trap", GameLayers::Trap);
    auto* trap = root->AddComponent<Thorn>();
    HazardBuilder::Arm(site, *trap, site.content.hazards.traps.thorn, def.targets);
    trap->kind = HazardKind::Thorn;
    trap->actSFX = HazardBuilder::Clip(site, "thornHit");
    auto* body = root->AddComponent<engine::PolygonCollider2D>();
    const float s = def.scale;
    body->points = {{-0.55f * s, 0.0f},
                    {0.55f * s, 0.0f},
                    {0.38f * s, 0.5f * s},
                    {0.0f, 0.74f * s},
                    {-0.38f * s, 0.5f * s}};
    HazardBuilder::Look(site, root, "Look", "trap_thorn", {0.0f, 0.0f}, 22, {s, s});
    return root;
}

}  // namespace

void Thorn::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("thorn", {"scale", "targets"}, ReadThorn, BuildThorn);
}

}  // namespace game
