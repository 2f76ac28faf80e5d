/*
 * Turns a rider's touch into a booster call and a short light show. Entering the trigger leads to
 * `Active`, which starts the burst, the sound and the `flash_` countdown; `Update` then blends
 * that countdown with a steady shimmer into the glow's colour. A level's "speedpad" entry passes
 * through `Read` for its width and `Build`, which sizes trigger, art and sparks from it.
 */
#include "game/combat/SpeedPad.hpp"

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
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {
constexpr int kNitroBooster = 5;
}

void SpeedPad::OnTriggerEnter2D(engine::Collider2D* other) {
    // The match is exact and on the collider's own object, so a wheel tagged "WheelPlayer" does
    // not fire the pad.
    const std::string& tag = other->gameObject()->tag;
    if (tag != "Player" && tag != "Enemy") return;
    auto* rider = other->GetComponentInParent<BikeControllerAbstract>();
    if (rider == nullptr) return;
    rider->UseBooster(kNitroBooster);
    Active();
}

void SpeedPad::Active() {
    flash_ = flashTime;
    if (burst != nullptr) burst->Play();
    HazardFx::PlayAt(scene(), audio, transform()->position());
}

void SpeedPad::Update() {
    const float dt = time().deltaTime;
    clock_ += dt;
    // Counts down before the `glow` check, so `isFlashing` ends on time even for a pad without a
    // glow sprite.
    if (flash_ > 0.0f) flash_ = std::max(0.0f, flash_ - dt);
    if (glow == nullptr) return;
    // The chevrons chase forward while idle and blaze white-hot as the pad fires.
    const float idle = 0.45f + 0.25f * std::sin(clock_ * 6.0f);
    // Falls from 1 to 0 over the flash, and a zero `flashTime` gives 0 instead of a division by
    // zero. Halfway, 0.3 / 0.6 = 0.5: a mid-shimmer 0.45 becomes alpha 0.95, and blue drops to
    // 0.85.
    const float fired = flashTime > 0.0f ? flash_ / flashTime : 0.0f;
    const float alpha = std::min(1.0f, idle + fired);
    glow->color = {1.0f, 1.0f, 1.0f - 0.3f * fired, alpha};
}

namespace {

SpeedPad::Def Read(const engine::JsonReader& entry) {
    SpeedPad::Def def;
    def.width = entry.OptInRange<float>("width", def.width, 1.0f, 8.0f);
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const SpeedPad::Def& def) {
    // On the pickup layer, not the traps': bots do not jump over it.
    engine::GameObject* root = HazardBuilder::Root(site, object, "SpeedPad", "Untagged", GameLayers::Pickup);
    auto* pad = root->AddComponent<SpeedPad>();
    auto* zone = root->AddComponent<engine::BoxCollider2D>();
    zone->isTrigger = true;
    zone->size = {def.width, 0.5f};
    // Half the height, so the zone spans 0 to 0.5 above the pad's origin.
    zone->offset = {0.0f, 0.25f};
    const engine::Vector2 stretch{def.width / 2.0f, 1.0f};
    HazardBuilder::Look(site, root, "Plate", "speed_pad", {0.0f, 0.0f}, 21, stretch);
    pad->glow = HazardBuilder::Look(site, root, "Glow", "speed_pad_glow", {0.0f, 0.0f}, 22, stretch);
    pad->burst = HazardBuilder::Effect(site, root, "PadBurst", {0.0f, 0.1f});
    if (pad->burst != nullptr) pad->burst->boxSize.x = def.width;
    pad->audio = HazardBuilder::Clip(site, "speedPad");
    return root;
}

}  // namespace

void SpeedPad::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("speedpad", {"width"}, Read, Build);
}

}  // namespace game
