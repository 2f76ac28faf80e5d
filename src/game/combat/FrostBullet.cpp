/*
 * Flies until CountFlight ends it or it touches a collider tagged as the target's side or head.
 * Such a contact freezes the rider behind the collider, retires the bullet and plays the ice
 * sounds and the impact effect.
 */
#include "game/combat/FrostBullet.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {
constexpr int kFrostImpact = 8;
}

void FrostBullet::Update() {
    if (!isDead && CountFlight()) Deactive();
}

void FrostBullet::OnHit(engine::Collider2D* other) {
    if (isDead) return;
    const std::string& tag = other->gameObject()->tag;
    if (!RiderTags::IsSide(tag, target) && !RiderTags::IsHead(tag, target)) return;
    // A matching collider without a rider freezes nobody, yet it still uses up the bullet.
    if (BikeControllerAbstract* rider = RiderOf(other)) rider->Freeze();
    Deactive();
    if (SoundManager* sound = SoundManager::Instance) {
        if (const engine::AudioClip* hit = Pick(iceHitSFXs)) sound->PlaySFX(hit, 1.0f, 0.0f);
        if (iceImpactSFX != nullptr) sound->PlaySFX(iceImpactSFX, 1.0f, 0.0f);
    }
    PlayEffect(kFrostImpact, transform()->position());
}

}  // namespace game
