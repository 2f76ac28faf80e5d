/*
 * Swings a thorn on a bar by turning a pivot object, with the angle taken from a cosine of the
 * phase `a`. `Read` checks the level entry's measures, and `Build` makes a fixed gantry with the
 * pivot under it; arm, hub and thorn are children of the pivot, so turning it moves them together.
 * `Update` only turns the pivot and plays the whoosh, while hits are left to the `Thorn` component
 * on the ball.
 */
#include "game/combat/SwingThornTrap.hpp"

#include <cmath>

#include "engine/content/JsonReader.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/HazardBuilder.hpp"
#include "game/combat/HazardFx.hpp"
#include "game/combat/Thorn.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

void SwingThornTrap::Start() { _transform = transform(); }

void SwingThornTrap::Update() {
    // Applied before the new angle is worked out, so the bar shows last frame's value and
    // `swingVector` is one step ahead of it.
    _transform->SetLocalEulerAngles(swingVector);
    const float before = swingVector.z;
    swingVector.z = amplitude * std::cos(a);
    // Advances per call, not by elapsed time: with the default step a full swing takes 2π /
    // 0.03141593, or 200 updates.
    a += phaseStep;
    // A change of sign means the bar has passed straight down, from 1.5 to -0.7 degrees for
    // instance. Zero counts as positive, so landing exactly on it cannot sound twice in one pass.
    if ((before < 0.0f) != (swingVector.z < 0.0f)) {
        HazardFx::PlayAt(scene(), swingSFX, _transform->position(), 0.6f);
    }
}

namespace {

SwingThornTrap::Def Read(const engine::JsonReader& entry) {
    SwingThornTrap::Def def;
    def.height = entry.OptInRange<float>("height", def.height, 2.5f, 10.0f);
    def.length = entry.OptInRange<float>("length", def.length, 1.0f, 8.0f);
    def.phase = entry.OptInRange<float>("phase", def.phase, -100.0f, 100.0f);
    def.targets = HazardBuilder::ReadTargets(entry);
    // With the pivot at 4.35 the length must be under 3.75. The gap of over 0.6 leaves room for
    // the thorn's 0.48 reach when it hangs lowest.
    entry.Check(def.length < def.height - 0.6f,
                "the bar must swing clear of the track: length must stay 0.6 below height");
    return def;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const SwingThornTrap::Def& def) {
    const HazardTuning& rules = site.content.hazards;
    engine::GameObject* root =
        HazardBuilder::Root(site, object, "SwingThornTrap", "Untagged", GameLayers::Default);
    // The gantry stands wide of the swing, behind the riders; only the thorn touches anything.
    const float reach = def.length * std::sin(rules.swingAmplitude * 0.0174533f) + 0.9f;
    // Scale 1 stands for a reach of 3 and a height of 4.2. A 2.6 bar swinging 70 degrees reaches
    // about 2.44 + 0.9 = 3.34, so the width scale is about 1.11.
    HazardBuilder::Look(site, root, "Gantry", "swing_gantry", {0.0f, 0.0f}, -3,
                        {reach / 3.0f, def.height / 4.2f});
    engine::GameObject* pivot = site.scene.CreateObject("Pivot", root);
    pivot->transform().SetLocalPosition({0.0f, def.height, 0.0f});
    auto* swing = pivot->AddComponent<SwingThornTrap>();
    swing->amplitude = rules.swingAmplitude;
    swing->phaseStep = rules.swingPhaseStep;
    swing->a = def.phase;
    swing->armLength = def.length;
    // Uses the same formula as `Update`, so the bar starts at its own phase and the first sign
    // test compares real angles; left at zero, a start on the negative side would whoosh at once.
    swing->swingVector = {0.0f, 0.0f, rules.swingAmplitude * std::cos(def.phase)};
    swing->swingSFX = HazardBuilder::Clip(site, "swingWhoosh");
    pivot->transform().SetLocalEulerAngles(swing->swingVector);
    HazardBuilder::Look(site, pivot, "Arm", "swing_arm", {0.0f, 0.0f}, 23, {1.0f, def.length});
    HazardBuilder::Look(site, pivot, "Hub", "swing_hub", {0.0f, 0.0f}, 24);
    engine::GameObject* ball = site.scene.CreateObject("Thorn", pivot);
    ball->tag = "Thorn";
    ball->layer = GameLayers::Trap;
    // Hangs the ball one bar length below the pivot, matching `armLength`, which others use to
    // time a pass.
    ball->transform().SetLocalPosition({0.0f, -def.length, 0.0f});
    auto* thorn = ball->AddComponent<Thorn>();
    HazardBuilder::Arm(site, *thorn, rules.traps.swing, def.targets);
    thorn->kind = HazardKind::SwingThorn;
    thorn->actSFX = HazardBuilder::Clip(site, "thornHit");
    auto* solid = ball->AddComponent<engine::CircleCollider2D>();
    solid->radius = 0.42f;
    // A touch wider than the ball: a graze that misses the solid still stings.
    auto* graze = ball->AddComponent<engine::CircleCollider2D>();
    // Taken from `thornRadius` so the published reach and the trigger agree; by default it is 0.06
    // wider than the solid circle.
    graze->radius = swing->thornRadius;
    graze->isTrigger = true;
    HazardBuilder::Look(site, ball, "Ball", "swing_ball", {0.0f, 0.0f}, 24);
    return root;
}

}  // namespace

void SwingThornTrap::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("swingthorn", {"height", "length", "phase", "targets"}, Read, Build);
}

}  // namespace game
