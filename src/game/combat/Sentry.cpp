/*
 * Runs a turret that charges, burns a beam and rests, and builds it from a level entry. Build
 * copies the tuning into the component and hangs the beam's parts on the barrel's tip; Update
 * counts `time` down and starts DoShot, which charges frame by frame and then calls Burn once per
 * physics step. Burn casts the ray, hurts riders and stretches the beam to the first ground.
 * Update and DoShot both write `time`, and beams_ counts the shots now burning, so that
 * overlapping shots share one set of visuals and the last to end switches it off.
 */
#include "game/combat/Sentry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/content/JsonReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Behind the riders' bikes the post, over the ground the head, and the beam over both.
constexpr int kPostOrder = 19;
// The head turns about this point above the foot: a level beam runs through a bike's frame.
constexpr float kPivotHeight = 0.55f;
constexpr int kHeadOrder = 21;
// The wide glow is drawn at this order, the thin core and the orb one above it, so the bright
// parts stay on top.
constexpr int kBeamOrder = 23;
// The laser-trap strip bots see while the beam burns.
constexpr float kColliderWidth = 0.35f;
constexpr float kBeamWidth = 0.07f;
constexpr float kGlowWidth = 0.26f;

// With no settings panel around, sound counts as on.
bool IsSfxOn() { return SettingPanel::Instance == nullptr || SettingPanel::Instance->isSFXEnabled; }

}  // namespace

// Adds the level's share once, so hits later need no level lookup: at the default tuning, level 5
// gives 10 + 5 x 1.2 = 16. It needs a live GameController. The glow's particle size is saved here
// because SetGlow overwrites it and scales from this copy.
void Sentry::Start() {
    baseDamage += static_cast<float>(GameController::Instance->currentLevel) * damagePerLevel;
    if (lightPS != nullptr) glowSize_ = lightPS->startSize;
}

void Sentry::Update() {
    // The member `time` hides the engine's time() inside this class, hence the qualified call.
    const float dt = engine::Component::time().deltaTime;
    // The countdown is set to shotCountdown as a shot starts and replaced by delay when the shot
    // ends. By default a shot takes about 3.1 s and the rest 1 s, so a new one starts roughly
    // every 4.1 s. A shot longer than shotCountdown is still running when the next begins.
    if (time > 0.0f) {
        time -= dt;
    } else {
        time = shotCountdown;
        Use();
    }
    if (isBeaming()) {
        // The beam hums: its glow breathes a little, never in a steady beat.
        flicker_ += dt;
        // The two waves add up to at most 0.28 either way, which keeps the glow between about 0.19
        // and 0.33 units wide; the core below stays between about 0.06 and 0.08.
        const float pulse = 1.0f + 0.18f * std::sin(flicker_ * 47.0f) + 0.1f * std::sin(flicker_ * 13.0f);
        if (glowLR != nullptr) glowLR->SetWidth(kGlowWidth * pulse);
        if (lr != nullptr) lr->SetWidth(kBeamWidth * (0.85f + 0.3f * std::fabs(std::sin(flicker_ * 31.0f))));
    }
}

void Sentry::OnDisable() {
    // The level closed mid-shot (its sequence ended with it): leave no beam or
    // laser-trap strip standing for the next time it is shown.
    beams_ = 0;
    EndBeam();
}

void Sentry::Use() { StartSequence(DoShot()); }

// One whole shot as a sequence that pauses between frames or steps. Its beam time is a local, so
// overlapping shots each burn for their own full time.
engine::Sequence Sentry::DoShot() {
    if (lightPS != nullptr) lightPS->Play();
    chargeTimer = chargeTime;
    SetGlow(0.0f);
    if (audio != nullptr && IsSfxOn()) audio->PlayOneShot(chargeSFX, 1.0f);
    while (chargeTimer > 0.0f) {
        chargeTimer -= engine::Component::time().deltaTime;
        // By default the charge ends at 1.1 / 1.5, about 73% of full size, and the glow holds that
        // size while the beam burns.
        SetGlow((chargeTime - chargeTimer) / glowGrowth);
        co_await engine::NextFrame();
    }
    if (audio != nullptr && IsSfxOn()) audio->PlayOneShot(burnSFX, 1.0f);
    float beamLeft = beamTime;
    ++beams_;
    // The strip is switched on and then sized by the first Burn with no pause between, so no
    // physics step sees it at the length of an earlier shot.
    if (collider != nullptr) collider->SetActive(true);
    if (lr != nullptr) lr->SetEnabled(true);
    if (glowLR != nullptr) glowLR->SetEnabled(true);
    bool isFirst = true;
    // The charge is just for show and runs on frames; the beam asks the physics world for hits, so
    // it runs on fixed steps. At 0.02 s a step, 2 s of beam is about 100 calls to Burn.
    while (beamLeft > 0.0f) {
        Burn(isFirst);
        isFirst = false;
        beamLeft -= engine::Component::time().fixedDeltaTime;
        co_await engine::NextFixedStep();
    }
    // The floor of zero keeps the count from going negative if OnDisable has already reset it.
    beams_ = std::max(0, beams_ - 1);
    if (beams_ == 0) EndBeam();
    time = delay;
}

// Does one physics step of the beam: hurts what it crosses, then fits the visuals to its reach.
// Without a physics world or either barrel point it does nothing, and the shot still runs its
// time.
void Sentry::Burn(bool isFirst) {
    engine::PhysicsWorld* physics = Physics();
    if (physics == nullptr || tip == nullptr || back == nullptr) return;
    const Vector2 from = tip->position().xy();
    // The line from the back point to the tip gives the aim, so the ray follows however the head
    // is turned.
    const Vector2 direction = (tip->position() - back->position()).xy().Normalized();
    const int n = physics->RaycastAll(from, direction, beamLength, hits_.data(),
                                      static_cast<int>(hits_.size()), mask, false);
    if (impactPS != nullptr && !impactPS->isEmitting()) impactPS->Play();
    // Stands for no ground found yet; the minimum taken after the loop turns it into beamLength.
    float groundDistance = 999.0f;
    // A rider is compared with the ground found so far, so the loop counts on hits arriving
    // nearest first. With ground at 6 units, a rider at 4 is hurt and one at 8 is spared.
    // OnDamaged is called for every matching collider on every step; this loop sets no limit on
    // how often.
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit2D& hit = hits_[static_cast<size_t>(i)];
        const std::string& tag = hit.collider->gameObject()->tag;
        if (RiderTags::IsGround(tag)) {
            groundDistance = std::min(groundDistance, hit.distance);
        } else if (hit.distance <= groundDistance && RiderTags::IsAnySide(tag)) {
            BikeControllerAbstract* rider = hit.collider->GetComponentInParent<BikeControllerAbstract>();
            if (rider == nullptr) continue;
            // At level 5 a player takes 16, while a bot's 16 / 3 = 5.3 is raised to the floor of
            // 10. At level 20 the hit is 34 and a bot takes 11.3.
            const float damage =
                tag == "Player" ? baseDamage : std::max(botDamageFloor, baseDamage / botDamageDivisor);
            rider->OnDamaged(this, hit.collider->gameObject(), damage, false, true, false);
        }
    }
    // With no ground in reach the beam is drawn as far as it reaches, and hurts no further.
    reach_ = std::min(groundDistance, beamLength);
    // Point 1 is the far end. The lines live in the tip's own space, where x runs along the
    // barrel, so the reach alone places it.
    if (lr != nullptr) lr->SetPosition(1, {reach_, 0.0f});
    if (glowLR != nullptr) glowLR->SetPosition(1, {reach_, 0.0f});
    if (impactTransform != nullptr) impactTransform->SetLocalPosition({reach_, 0.0f, 0.0f});
    // The strip is fitted on the shot's first step and keeps that length, while the drawn beam
    // follows every step. A box is centred on its offset, so a reach of 6 needs a width of 6 and
    // an offset of 3; the 0.1 minimum keeps the box from having no width.
    if (isFirst && collider != nullptr) {
        if (auto* box = collider->GetComponent<engine::BoxCollider2D>()) {
            box->size = {std::max(reach_, 0.1f), kColliderWidth};
            box->offset = {reach_ * 0.5f, 0.0f};
        }
    }
}

// Scales the particles and the orb from one number, where 1 is full size. Past 1 the particles go
// on growing but the orb stops; at 0 the orb is hidden.
void Sentry::SetGlow(float multiplier) {
    if (lightPS != nullptr) lightPS->startSize = {glowSize_.min * multiplier, glowSize_.max * multiplier};
    if (orbSR != nullptr) {
        orbSR->gameObject()->SetActive(multiplier > 0.0f);
        const float s = std::min(multiplier, 1.0f);
        orbSR->transform()->SetLocalScale({s, s});
    }
}

// Puts every visual and the strip back to rest. It leaves beams_ alone: both callers settle the
// count first.
void Sentry::EndBeam() {
    reach_ = 0.0f;
    if (collider != nullptr) collider->SetActive(false);
    if (lr != nullptr) {
        lr->SetPosition(1, {0.0f, 0.0f});
        lr->SetEnabled(false);
    }
    if (glowLR != nullptr) {
        glowLR->SetPosition(1, {0.0f, 0.0f});
        glowLR->SetEnabled(false);
    }
    if (impactPS != nullptr) impactPS->Stop();
    if (lightPS != nullptr) lightPS->Stop();
    if (orbSR != nullptr) orbSR->gameObject()->SetActive(false);
}

// Looked up on first use and then kept; while none is found it returns null, which Burn checks
// for.
engine::PhysicsWorld* Sentry::Physics() {
    if (physics_ == nullptr) physics_ = scene().GetSystem<engine::PhysicsWorld>();
    return physics_;
}

namespace {

// `time` is the wait before the first shot, so giving sentries different values keeps them from
// firing together; 0 fires on the first Update.
Sentry::Def Read(const engine::JsonReader& entry) {
    Sentry::Def def;
    def.angle = entry.OptInRange<float>("angle", def.angle, -360.0f, 360.0f);
    def.time = entry.OptInRange<float>("time", def.time, 0.0f, 600.0f);
    return def;
}

GameObject* Part(engine::Scene& scene, GameObject* parent, const char* name, Vector2 at, float angle = 0.0f) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPose({at.x, at.y, 0.0f}, angle);
    return go;
}

// Both points start at the origin and the line starts disabled, so nothing shows until DoShot
// enables it and Burn moves the far end.
engine::LineRenderer* Beam(GameObject* on, float width, engine::Color start, engine::Color end, int order) {
    auto* line = on->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions(std::array<Vector2, 2>{Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f}});
    line->SetWidth(width);
    line->startColor = start;
    line->endColor = end;
    line->cap = engine::LineCap::Round;
    line->sortingOrder = order;
    line->SetEnabled(false);
    return line;
}

// The head carries the tip, and the tip carries the orb, glow, beams, sparks and strip. Turning
// the head by the entry's angle therefore aims all of them at once, and they can work in plain
// distances along x.
GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                  const Sentry::Def& def) {
    engine::Scene& scene = site.scene;
    const SentryTuning& tuning = site.content.projectiles.sentry;
    const engine::SpriteLibrary& art = site.art;
    auto scope = scene.Build();

    GameObject* root = Part(scene, site.round, "Sentry", object.position);
    auto* sentry = root->AddComponent<Sentry>();
    // The numbers are copied, so the level damage that Start adds stays with this sentry and does
    // not build up in the shared tuning.
    sentry->baseDamage = tuning.baseDamage;
    sentry->damagePerLevel = tuning.damagePerLevel;
    sentry->botDamageDivisor = tuning.botDamageDivisor;
    sentry->botDamageFloor = tuning.botDamageFloor;
    sentry->chargeTime = tuning.chargeTime;
    sentry->beamTime = tuning.beamTime;
    sentry->delay = tuning.delay;
    sentry->shotCountdown = tuning.shotCountdown;
    sentry->beamLength = tuning.beamLength;
    sentry->glowGrowth = tuning.glowGrowth;
    sentry->time = def.time;
    sentry->mask = GameLayers::Bit(GameLayers::Ground) | GameLayers::Bit(GameLayers::Rider) |
                   GameLayers::Bit(GameLayers::Ragdoll);

    auto* post = Part(scene, root, "Post", {})->AddComponent<engine::SpriteRenderer>();
    post->sprite = art.Find("sentry_base");
    post->sortingOrder = kPostOrder;

    // The head turns to the barrel's angle and stays upright when it looks back.
    GameObject* head = Part(scene, root, "Head", {0.0f, kPivotHeight}, def.angle);
    auto* headSR = Part(scene, head, "Look", {})->AddComponent<engine::SpriteRenderer>();
    headSR->sprite = art.Find("sentry_head");
    headSR->sortingOrder = kHeadOrder;
    // The angle is first brought to the half turn either side of zero: 350 becomes -10 and stays
    // upright, while 200 becomes -160 and is flipped.
    const float facing = engine::Mathf::DeltaAngle(0.0f, def.angle);
    headSR->flipY = facing > 90.0f || facing < -90.0f;
    sentry->back = &Part(scene, head, "Back", {-0.2f, 0.0f})->transform();
    GameObject* tip = Part(scene, head, "Tip", {0.52f, 0.0f});
    sentry->tip = &tip->transform();

    auto* orb = Part(scene, tip, "Orb", {})->AddComponent<engine::SpriteRenderer>();
    orb->sprite = art.Find("sentry_orb");
    orb->sortingOrder = kBeamOrder + 1;
    orb->gameObject()->SetActive(false);
    sentry->orbSR = orb;
    GameObject* glow = Part(scene, tip, "SentryGlow", {});
    sentry->lightPS = glow->AddComponent<engine::ParticleSystem>();
    site.content.effects.Apply(*sentry->lightPS, "SentryGlow");

    GameObject* beam = Part(scene, tip, "Beam", {});
    sentry->glowLR =
        Beam(beam, kGlowWidth, {1.0f, 0.15f, 0.2f, 0.45f}, {1.0f, 0.1f, 0.15f, 0.3f}, kBeamOrder);
    GameObject* core = Part(scene, tip, "BeamCore", {});
    sentry->lr =
        Beam(core, kBeamWidth, {1.0f, 0.95f, 0.95f, 1.0f}, {1.0f, 0.7f, 0.72f, 1.0f}, kBeamOrder + 1);
    GameObject* impact = Part(scene, tip, "SentrySparks", {});
    sentry->impactTransform = &impact->transform();
    sentry->impactPS = impact->AddComponent<engine::ParticleSystem>();
    site.content.effects.Apply(*sentry->impactPS, "SentrySparks");

    GameObject* strip = Part(scene, tip, "Collider", {});
    strip->tag = "LaserTrap";
    strip->layer = GameLayers::Trap;
    auto* box = strip->AddComponent<engine::BoxCollider2D>();
    // A trigger, so it blocks nobody; the damage comes from Burn's ray, not from touching this
    // strip.
    box->isTrigger = true;
    box->size = {tuning.beamLength, kColliderWidth};
    box->offset = {tuning.beamLength * 0.5f, 0.0f};
    strip->SetActive(false);
    sentry->collider = strip;

    sentry->audio = root->AddComponent<engine::AudioSource>();
    if (site.content.sounds != nullptr) {
        sentry->chargeSFX = site.content.sounds->Get("sentryCharge");
        sentry->burnSFX = site.content.sounds->Get("sentryBeam");
    }
    return root;
}

}  // namespace

void Sentry::Register(LevelObjectRegistry& registry) {
    registry.Add<Def>("sentry", {"angle", "time"}, Read, Build);
}

}  // namespace game
