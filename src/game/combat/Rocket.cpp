/*
 * Runs a rocket from launch through its burst to its return. While it flies, Update counts its
 * time and FixedUpdate turns it along its path; a valid touch makes OnHit hurt the riders in
 * reach, show the effects and call Hide, which ends the rocket after a delay. wasExploded ties
 * these together: once set, flight, turning and further hits stop, until SetUp clears it for the
 * next shot.
 */
#include "game/combat/Rocket.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

using engine::Vector3;

namespace {
constexpr int kGroundBlast = 0;
constexpr int kGroundBlastAfter = 5;
constexpr int kExplosion = 3;
constexpr int kExplosionAfter = 7;
// Everything but other projectiles: a crowd of them in the blast must not push a rider
// out of the search.
constexpr uint32_t kBlastMask = ~GameLayers::Bit(GameLayers::Projectile);
}  // namespace

void Rocket::SetUp(float damage) {
    BulletAbstract::SetUp(damage);
    wasExploded = false;
    if (sr != nullptr) sr->SetActive(true);
    if (smoke != nullptr) smoke->Play();
}

// The flight count stops at the burst, so a lifetime about to run out cannot cut off the fadeTime
// wait that Hide started.
void Rocket::Update() {
    if (!isDead && !wasExploded && CountFlight()) Deactive();
}

void Rocket::FixedUpdate() {
    if (!wasExploded) TurnToVelocity();
}

// Touching a rider or the ground sets off the burst, but damage goes by torso colliders found
// within `radius`. A touch on a limb with no torso in reach therefore bursts without hurting
// anyone.
void Rocket::OnHit(engine::Collider2D* other) {
    if (wasExploded) return;
    const std::string& tag = other->gameObject()->tag;
    const bool isGround = RiderTags::IsGround(tag);
    if (!isGround && !RiderTags::IsSide(tag, target)) return;
    const Vector3 at = transform()->position();
    bool hasHurt = false;
    if (engine::PhysicsWorld* physics = Physics()) {
        const int n = physics->OverlapCircleAll(at.xy(), radius, found_.data(),
                                                static_cast<int>(found_.size()), kBlastMask, true);
        // One hurt per rider, however many of its colliders the blast reaches.
        std::array<const BikeControllerAbstract*, 16> hurt{};
        size_t hurtCount = 0;
        for (int i = 0; i < n; ++i) {
            if (!RiderTags::IsBody(found_[static_cast<size_t>(i)]->gameObject()->tag, target)) continue;
            BikeControllerAbstract* rider = RiderOf(found_[static_cast<size_t>(i)]);
            if (rider == nullptr) continue;
            const auto end = hurt.begin() + static_cast<std::ptrdiff_t>(hurtCount);
            // The search stops at `end`, the filled part of the list, so a rider found through a
            // second torso collider is skipped.
            if (std::find(hurt.begin(), end, rider) != end) continue;
            if (hurtCount < hurt.size()) hurt[hurtCount++] = rider;
            rider->OnDamaged(this, gameObject(), baseDamage, false, false, false);
            hasHurt = true;
        }
    }
    // The two effect pairs are independent: a ground burst near a rider shows both. The ground
    // pair is lowered, so with a blastDrop of 0.2 a burst at height 3 shows at 2.8.
    if (isGround) {
        const Vector3 low{at.x, at.y - blastDrop, at.z};
        PlayEffect(kGroundBlast, low);
        PlayEffect(kGroundBlastAfter, low);
    }
    if (hasHurt) {
        PlayEffect(kExplosion, at);
        PlayEffect(kExplosionAfter, at);
    }
    wasExploded = true;
    Hide();
}

void Rocket::Hide() {
    wasExploded = true;
    if (audio != nullptr && IsSfxOn()) {
        if (const engine::AudioClip* clip = Pick(explodeSFX)) audio->PlayOneShot(clip, 1.0f);
    }
    if (sr != nullptr) sr->SetActive(false);
    if (smoke != nullptr) smoke->Stop();
    // It waits where it burst, out of the simulation, while its sound plays out.
    if (rb != nullptr) {
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetSimulated(false);
    }
    // Going back at once would cut off the sound, so the rocket stays in use for fadeTime.
    Invoke("Deactive", fadeTime, [this] { Deactive(); });
}

}  // namespace game
