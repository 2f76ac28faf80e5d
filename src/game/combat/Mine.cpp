/*
 * Runs a laid mine from its fall to its blast. SetUp readies it, Update counts the fuse and blinks
 * the lamp, and OnHit first waits for ground, where Land freezes it, then looks for wheels in
 * reach. Both a blast and a spent fuse end in Hide, which shows the explosion and schedules
 * Deactive. The flags isGrounded and wasExploded carry the state between these calls.
 */
#include "game/combat/Mine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr int kGroundBlast = 0;
constexpr int kGroundBlastAfter = 5;
// Leaves projectiles out of the blast query, so bullets and other mines take no room in found_.
constexpr uint32_t kBlastMask = ~GameLayers::Bit(GameLayers::Projectile);
// The lamp: dim, then a short red flash twice a second.
constexpr float kBlinkPeriod = 0.5f;
constexpr float kBlinkOn = 0.12f;
constexpr engine::Color kLampOn{1.0f, 0.15f, 0.1f, 1.0f};
constexpr engine::Color kLampOff{0.35f, 0.08f, 0.08f, 1.0f};
}  // namespace

void Mine::SetUp(float damage) {
    BulletAbstract::SetUp(damage);
    if (sr != nullptr) sr->SetActive(true);
    isGrounded = false;
    wasExploded = false;
    timeOut = lifetime;
    if (lightSR != nullptr) lightSR->color = kLampOff;
}

void Mine::Update() {
    if (timeOut > 0.0f) {
        timeOut -= time().deltaTime;
    } else {
        timeOut = 10000.0f;
        Hide();
    }
    if (lightSR != nullptr && isGrounded && !wasExploded) {
        // The fuse runs down, so the lamp lights in the last 0.12 s of each half second: 2.55 s
        // left gives a phase of 0.05, lit; 2.3 s gives 0.3, dim.
        const float phase = std::fmod(std::max(timeOut, 0.0f), kBlinkPeriod);
        lightSR->color = phase < kBlinkOn ? kLampOn : kLampOff;
    }
}

void Mine::OnHit(engine::Collider2D* other) {
    if (wasExploded) return;
    if (!isGrounded) {
        if (RiderTags::IsGround(other->gameObject()->tag)) Land();
        return;
    }
    engine::PhysicsWorld* physics = Physics();
    if (physics == nullptr) return;
    const int n = physics->OverlapCircleAll(transform()->position().xy(), radius, found_.data(),
                                            static_cast<int>(found_.size()), kBlastMask, true);
    // One hurt per rider: a bike has more than one wheel in reach.
    std::array<const BikeControllerAbstract*, 16> hurt{};
    size_t hurtCount = 0;
    for (int i = 0; i < n; ++i) {
        if (!RiderTags::IsWheel(found_[static_cast<size_t>(i)]->gameObject()->tag, target)) continue;
        BikeControllerAbstract* rider = RiderOf(found_[static_cast<size_t>(i)]);
        if (rider == nullptr) continue;
        // Only a wheel with a rider sets the mine off; a contact that finds none leaves it armed.
        wasExploded = true;
        const auto end = hurt.begin() + static_cast<std::ptrdiff_t>(hurtCount);
        if (std::find(hurt.begin(), end, rider) != end) continue;
        if (hurtCount < hurt.size()) hurt[hurtCount++] = rider;
        rider->OnDamaged(this, gameObject(), baseDamage, false, false, false);
    }
    if (wasExploded) Hide();
}

void Mine::Land() {
    // Gravity does not pull a kinematic body, so the mine stays where it is put.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->SetVelocity({0.0f, 0.0f});
    rb->SetAngularVelocity(0.0f);
    isGrounded = true;
    // It met the ground part way into a step: lift it onto the surface it fell through.
    if (engine::PhysicsWorld* physics = Physics()) {
        // The ray starts 0.6 above the body and ends 0.9 below it, so it finds the surface even
        // when the body has sunk in.
        const Vector2 at = rb->position();
        const engine::RaycastHit2D hit =
            physics->Raycast(at + Vector2{0.0f, 0.6f}, {0.0f, -1.0f}, 1.5f, GameLayers::GroundMask(), false);
        if (hit) {
            rb->SetPosition(hit.point);
            // Turns the mine's up axis onto the normal: (0, 1) gives 0 degrees, (-0.71, 0.71)
            // gives 45.
            rb->SetRotation(std::atan2(-hit.normal.x, hit.normal.y) * engine::Mathf::Rad2Deg);
        }
    }
    if (audio != nullptr && armSFX != nullptr && IsSfxOn()) audio->PlayOneShot(armSFX, 1.0f);
}

void Mine::Hide() {
    const Vector3 at = transform()->position();
    PlayEffect(kGroundBlast, at);
    PlayEffect(kGroundBlastAfter, at);
    wasExploded = true;
    if (audio != nullptr && IsSfxOn()) {
        if (const engine::AudioClip* clip = Pick(explodeSFX)) audio->PlayOneShot(clip, 1.0f);
    }
    if (sr != nullptr) sr->SetActive(false);
    if (rb != nullptr) {
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetSimulated(false);
    }
    Invoke("Deactive", fadeTime, [this] { Deactive(); });
    // Keeps Update from calling Hide again during the fadeTime wait for Deactive.
    timeOut = 3000.0f;
}

}  // namespace game
