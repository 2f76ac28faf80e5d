/*
 * Runs a star through showing, idling, hiding and hidden. `PostInit` starts the cycle on every
 * enable; a touch by the "Ball" collider calls `Hide` and reports to the selected level map;
 * `Update` plays the animations and calls `Deactive` when the fade is done. `state_` decides which
 * animation runs, and `clock_` times it from the last change made by `PostInit` or `Hide`. Only
 * the sprite's object is switched off at the end, while the star's own object is left as it is.
 */
#include "game/combat/Star.hpp"

#include <cmath>

#include "engine/content/JsonReader.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/combat/HazardFx.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

namespace {
constexpr float kShowTime = 0.35f;
constexpr float kHideTime = 0.3f;
}  // namespace

void Star::OnEnable() { PostInit(); }

void Star::PostInit() {
    if (sr == nullptr) sr = GetComponentInChildren<engine::SpriteRenderer>(true);
    if (sr != nullptr) {
        // Replaces the whole colour, which also overwrites the alpha that an earlier hide faded to
        // 0. The static default serves when there is no `Controller` yet.
        sr->color = Controller::Instance != nullptr ? Controller::Instance->GetColor(blockType)
                                                    : Controller::DefaultColor(blockType);
        sr->gameObject()->SetActive(true);
    }
    // Undoes the disabling done in `Hide`; without it a star shown again could not be collected.
    if (auto* zone = GetComponent<engine::Collider2D>()) zone->SetEnabled(true);
    state_ = State::Showing;
    clock_ = 0.0f;
}

void Star::OnTriggerEnter2D(engine::Collider2D* other) {
    // The state test makes a second contact during the fade do nothing, so one showing is reported
    // at most once.
    if (!other->gameObject()->CompareTag("Ball") || isCollected()) return;
    // Hiding comes before the report, so `isCollected` is already true when the map checks this
    // star.
    Hide();
    if (LevelMap* map = GameController::Instance->levelManager->selectedLevelMap)
        map->Check(this, gameObject());
}

void Star::Hide() {
    state_ = State::Hiding;
    clock_ = 0.0f;
    if (auto* zone = GetComponent<engine::Collider2D>()) zone->SetEnabled(false);
    if (sparkle != nullptr) {
        // The sparkle takes the star's current colour, so it must be set before `Play` and before
        // the fade lowers the alpha.
        sparkle->startColor = {sr != nullptr ? sr->color : engine::Color::White(), engine::Color::White()};
        sparkle->Play();
    }
    HazardFx::PlayAt(scene(), pickupSFX, transform()->position());
}

void Star::Deactive() {
    state_ = State::Hidden;
    if (sr != nullptr) sr->gameObject()->SetActive(false);
}

void Star::Update() {
    if (sr == nullptr || state_ == State::Hidden) return;
    const float dt = time().deltaTime;
    clock_ += dt;
    // Unlike `clock_`, this is not reset on a state change, so the bobbing runs on without a jump
    // from showing to idle to hiding.
    phase_ += dt;
    engine::Transform* look = sr->transform();
    const float bob = 0.08f * std::sin(phase_ * 3.0f);
    switch (state_) {
    case State::Showing: {
        // Pops in past its size and settles.
        const float t = std::min(1.0f, clock_ / kShowTime);
        // Rises to 1.2 over the first 70% of the time, then eases back to 1. For example t = 0.35
        // gives 0.6, t = 0.7 gives 1.2 and t = 0.85 gives 1.1, so the idle scale of 1 follows on
        // smoothly.
        const float s = t < 0.7f ? 1.2f * t / 0.7f : 1.2f - 0.2f * (t - 0.7f) / 0.3f;
        look->SetLocalScale({s, s});
        if (t >= 1.0f) state_ = State::Idle;
        break;
    }
    case State::Idle:
        look->SetLocalScale({1.0f, 1.0f});
        break;
    case State::Hiding: {
        const float t = std::min(1.0f, clock_ / kHideTime);
        // Grows while it fades: halfway through, the scale is 1.3 and the alpha 0.5.
        const float s = 1.0f + 0.6f * t;
        look->SetLocalScale({s, s});
        sr->color.a = 1.0f - t;
        if (t >= 1.0f) Deactive();
        break;
    }
    case State::Hidden:
        break;
    }
    look->SetLocalPose({0.0f, bob, 0.0f}, 12.0f * std::sin(phase_ * 2.0f));
}

namespace {

// The names carry no enum values of their own, so their order has to follow that of `BlockType`.
constexpr std::string_view kColours[] = {"blue", "green", "yellow", "red"};

Star::Def Read(const engine::JsonReader& entry) {
    Star::Def def;
    def.blockType = entry.OptEnum<BlockType>("color", engine::JsonReader::Names(kColours), BlockType::Yellow);
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const Star::Def& def) {
    engine::GameObject* root = HazardBuilder::Root(site, object, "Star", "Untagged", GameLayers::Pickup);
    auto* zone = root->AddComponent<engine::CircleCollider2D>();
    zone->isTrigger = true;
    zone->radius = 0.45f;
    auto* star = root->AddComponent<Star>();
    star->blockType = def.blockType;
    star->sr = HazardBuilder::Look(site, root, "Look", "star", {0.0f, 0.0f}, 23);
    star->sparkle = HazardBuilder::Effect(site, root, "StarSparkle", {0.0f, 0.0f});
    star->pickupSFX = HazardBuilder::Clip(site, "starPickup");
    return root;
}

}  // namespace

void Star::Register(LevelObjectRegistry& registry) { registry.Add<Def>("star", {"color"}, Read, Build); }

}  // namespace game
