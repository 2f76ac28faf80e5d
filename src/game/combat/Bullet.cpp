/*
 * Ends a bullet's flight at its first contact with a rider of the target side, or when its flight
 * time runs out.
 */
#include "game/combat/Bullet.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

void Bullet::Update() {
    if (!isDead && CountFlight()) Deactive();
}

void Bullet::OnHit(engine::Collider2D* other) {
    // Deactive sets isDead, so further contacts in the same physics step cannot hurt again.
    if (isDead) return;
    const std::string& tag = other->gameObject()->tag;
    const bool isHead = RiderTags::IsHead(tag, target);
    if (!isHead && !RiderTags::IsSide(tag, target)) return;
    if (BikeControllerAbstract* rider = RiderOf(other)) {
        const bool headShot = isHead || IsTouchingHeadOf(*rider);
        rider->OnDamaged(this, gameObject(), baseDamage, false, false, headShot);
    }
    Deactive();
}

}  // namespace game
