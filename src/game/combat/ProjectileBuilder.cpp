/*
 * Assembles projectile templates from the tuning and shared art, and hands the bullet manager a
 * way to make them. Stock stores one builder function and one pool size per kind; when such a
 * function is called, Build creates the root with its body and trigger, adds the kind's own
 * component and parts, and sets the lifetime last. The small helpers each hang one child or fetch
 * one sound, so the cases in Build differ only in what a kind needs.
 */
#include "game/combat/ProjectileBuilder.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/SoundBank.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Bullet.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/BulletSentry.hpp"
#include "game/combat/FrostBullet.hpp"
#include "game/combat/Mine.hpp"
#include "game/combat/PoisonDart.hpp"
#include "game/combat/ProjectileTuning.hpp"
#include "game/combat/Rocket.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// In flight above the ground and the riders; arrows and darts just under the ground's
// fill, so one stuck in the track looks driven in.
constexpr int kFlightOrder = 22;
constexpr int kStickOrder = 19;

// How a kind's flight trail looks: width at the projectile, colour there and at its end.
struct TrailLook {
    // Seconds a point of the trail lasts.
    float time;
    float width;
    Color head;
    Color tail;
    float softness;
};

// The tail colours listed here have alpha 0, so a trail fades out rather than ending in an edge.
TrailLook TrailOf(BulletType type) {
    switch (type) {
    case BulletType::Bullet:
        return {0.07f, 0.05f, {1.0f, 0.86f, 0.45f, 0.85f}, {1.0f, 0.55f, 0.2f, 0.0f}, 0.4f};
    case BulletType::HeavyBullet:
        return {0.09f, 0.11f, {1.0f, 0.7f, 0.3f, 0.9f}, {0.9f, 0.3f, 0.1f, 0.0f}, 0.4f};
    case BulletType::Arrow:
        return {0.12f, 0.035f, {1.0f, 1.0f, 1.0f, 0.55f}, {1.0f, 1.0f, 1.0f, 0.0f}, 0.2f};
    case BulletType::PoisonDart:
        return {0.14f, 0.05f, {0.6f, 1.0f, 0.2f, 0.7f}, {0.3f, 0.8f, 0.1f, 0.0f}, 0.5f};
    case BulletType::FrostBullet:
        return {0.16f, 0.16f, {0.75f, 0.95f, 1.0f, 0.8f}, {0.4f, 0.75f, 1.0f, 0.0f}, 0.7f};
    case BulletType::SentryBullet:
        return {0.1f, 0.12f, {0.55f, 1.0f, 1.0f, 0.95f}, {0.1f, 0.6f, 1.0f, 0.0f}, 0.6f};
    default:
        // Rockets and mines would end here, but Build gives them no trail.
        return {0.0f, 0.0f, {}, {}, 0.0f};
    }
}

GameObject* Child(engine::Scene& scene, GameObject* parent, const char* name, Vector2 at = {}) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPosition({at.x, at.y, 0.0f});
    return go;
}

engine::SpriteRenderer* Look(engine::Scene& scene, GameObject* parent, const char* name,
                             const engine::SpriteLibrary& art, const std::string& sprite, int order) {
    auto* sr = Child(scene, parent, name)->AddComponent<engine::SpriteRenderer>();
    sr->sprite = art.Find(sprite);
    sr->sortingOrder = order;
    return sr;
}

GameObject* Trail(engine::Scene& scene, GameObject* parent, BulletType type, Vector2 at) {
    const TrailLook look = TrailOf(type);
    GameObject* go = Child(scene, parent, "Trail", at);
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->time = look.time;
    trail->startWidth = look.width;
    // Tapers to three tenths of the head: 0.11 for a heavy bullet narrows to 0.033.
    trail->endWidth = look.width * 0.3f;
    trail->startColor = look.head;
    trail->endColor = look.tail;
    trail->softness = look.softness;
    trail->minVertexDistance = 0.05f;
    trail->maxPoints = 24;
    // Order 21 draws the trail just under a flying bullet, but over an arrow, whose picture is at
    // 19.
    trail->sortingOrder = kFlightOrder - 1;
    return go;
}

engine::ParticleSystem* Effect(engine::Scene& scene, GameObject* parent, const char* preset, Vector2 at,
                               const GameContent& content) {
    auto* ps = Child(scene, parent, preset, at)->AddComponent<engine::ParticleSystem>();
    content.effects.Apply(*ps, preset);
    return ps;
}

const engine::AudioClip* Clip(const GameContent& content, const char* name) {
    // With no sound bank the clip is null; the mine tests for that before it plays its beep.
    return content.sounds != nullptr ? content.sounds->Get(name) : nullptr;
}

std::vector<const engine::AudioClip*> Group(const GameContent& content, const char* name) {
    std::vector<const engine::AudioClip*> clips;
    // With no sound bank the list stays empty, so a projectile can still be built.
    if (content.sounds == nullptr) return clips;
    for (const engine::AudioClip* c : content.sounds->Group(name)) clips.push_back(c);
    return clips;
}

}  // namespace

GameObject* ProjectileBuilder::Build(engine::Scene& scene, engine::Transform* parent, BulletType type,
                                     const GameContent& content) {
    const ProjectileKindTuning& tuning = content.projectiles.Kind(type);
    // The art must be set in content: it is dereferenced here without a test.
    const engine::SpriteLibrary& art = *content.art;
    const std::string key = ProjectileTuning::KindKey(type);
    const std::string sprite = "projectile_" + key;

    // Held until Build returns, so the root and its parts are all created within one scope.
    auto scope = scene.Build();
    GameObject* root = scene.CreateObject(ProjectileTuning::KindName(type), parent);
    root->layer = GameLayers::Projectile;
    root->tag = "Projectile";
    auto* rb = root->AddComponent<engine::Rigidbody2D>();
    rb->SetMass(tuning.mass);
    rb->gravityScale = tuning.gravityScale;
    rb->angularDamping = 0.0f;

    if (type == BulletType::Mine) {
        auto* circle = root->AddComponent<engine::CircleCollider2D>();
        circle->isTrigger = true;
        circle->radius = tuning.radius;
        // Lifted by 0.6 of the radius, so the circle reaches a little under the root: a radius of
        // 0.2 spans -0.08 to 0.32. The root is the point that Mine::Land sets on the ground.
        circle->offset = {0.0f, tuning.radius * 0.6f};
    } else {
        auto* box = root->AddComponent<engine::BoxCollider2D>();
        box->isTrigger = true;
        box->size = {tuning.length, tuning.radius * 2.0f};
        // Puts the front edge one radius ahead of the root and the rest behind: length 1 and
        // radius 0.1 give a centre at -0.4, spanning -0.9 to 0.1.
        box->offset = {tuning.radius - tuning.length * 0.5f, 0.0f};
    }

    BulletAbstract* bullet = nullptr;
    // Each case must set bullet, which is dereferenced after the switch; a new kind needs its own
    // case here.
    switch (type) {
    case BulletType::Bullet:
    case BulletType::HeavyBullet:
        bullet = root->AddComponent<Bullet>();
        Look(scene, root, "Look", art, sprite, kFlightOrder);
        Trail(scene, root, type, {-0.05f, 0.0f});
        break;
    case BulletType::SentryBullet:
        bullet = root->AddComponent<BulletSentry>();
        Look(scene, root, "Look", art, sprite, kFlightOrder);
        Trail(scene, root, type, {-0.05f, 0.0f});
        break;
    case BulletType::FrostBullet: {
        auto* frost = root->AddComponent<FrostBullet>();
        bullet = frost;
        frost->iceHitSFXs = Group(content, "iceHit");
        frost->iceImpactSFX = Clip(content, "iceImpact");
        Look(scene, root, "Look", art, sprite, kFlightOrder);
        Trail(scene, root, type, {-0.04f, 0.0f});
        Effect(scene, root, "FrostSparkle", {-0.05f, 0.0f}, content);
        break;
    }
    case BulletType::Arrow:
    case BulletType::PoisonDart: {
        Arrow* arrow = nullptr;
        if (type == BulletType::PoisonDart) {
            auto* dart = root->AddComponent<PoisonDart>();
            dart->poisonShare = tuning.poisonShare;
            // A dart is an Arrow, so both kinds take the bounce values below through one pointer.
            arrow = dart;
        } else {
            arrow = root->AddComponent<Arrow>();
        }
        bullet = arrow;
        arrow->bounceBackMin = tuning.bounceBackMin;
        arrow->bounceBackMax = tuning.bounceBackMax;
        arrow->bounceLiftMin = tuning.bounceLiftMin;
        arrow->bounceLiftMax = tuning.bounceLiftMax;
        Look(scene, root, "Look", art, sprite, kStickOrder);
        // Set back 0.8 of the length, towards the tail; the arrow keeps the object because its
        // trail is hidden once it has struck.
        arrow->trail = Trail(scene, root, type, {-tuning.length * 0.8f, 0.0f});
        break;
    }
    case BulletType::Rocket: {
        auto* rocket = root->AddComponent<Rocket>();
        bullet = rocket;
        rocket->radius = tuning.blastRadius;
        rocket->fadeTime = tuning.fadeTime;
        rocket->blastDrop = tuning.blastDrop;
        rocket->audio = root->AddComponent<engine::AudioSource>();
        rocket->explodeSFX = Group(content, "explode");
        rocket->sr = Look(scene, root, "Look", art, sprite, kFlightOrder)->gameObject();
        rocket->smoke = Effect(scene, root, "RocketSmoke", {-0.34f, 0.0f}, content);
        break;
    }
    case BulletType::Mine: {
        auto* mine = root->AddComponent<Mine>();
        bullet = mine;
        mine->radius = tuning.blastRadius;
        mine->fadeTime = tuning.fadeTime;
        // Sits on the root, not on the picture that Hide turns off, so the blast can still be
        // heard.
        mine->audio = root->AddComponent<engine::AudioSource>();
        mine->explodeSFX = Group(content, "explode");
        mine->armSFX = Clip(content, "mineBeep");
        engine::SpriteRenderer* look = Look(scene, root, "Look", art, sprite, kFlightOrder);
        mine->sr = look->gameObject();
        // The lamp hangs from the picture, so Hide switches both off with one call; one order
        // higher, it is drawn on top.
        mine->lightSR = Look(scene, look->gameObject(), "Lamp", art, sprite + "_lamp", kFlightOrder + 1);
        break;
    }
    }
    // For a mine this is the fuse: Mine::SetUp copies it into timeOut.
    bullet->lifetime = tuning.lifetime;
    return root;
}

void ProjectileBuilder::Stock(BulletManager& manager, const GameContent& content) {
    // The lambdas outlive this call, so they hold a pointer to the content and read its tuning
    // when a template is built.
    const GameContent* source = &content;
    for (int i = 0; i < kBulletTypeCount; ++i) {
        // Counts on the kinds running from 0 to kBulletTypeCount - 1 without gaps, as the same
        // number indexes both arrays.
        const auto type = static_cast<BulletType>(i);
        manager.prefabs[static_cast<size_t>(i)] = [source, type](engine::Scene& scene,
                                                                 engine::Transform* parent) {
            return Build(scene, parent, type, *source);
        };
        // The pool size is copied now, while a template reads its tuning later; a change to the
        // content in between reaches only the templates.
        manager.poolSizes[static_cast<size_t>(i)] = content.projectiles.Kind(type).poolSize;
    }
}

}  // namespace game
