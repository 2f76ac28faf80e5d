/*
 * Settles what a dart does when it meets something. The collider's tag sorts riders, ground and
 * anything else; a shielded rider throws the dart back, another is hurt and poisoned, and clearing
 * canDoDamage makes a stuck dart harmless.
 */
#include "game/combat/PoisonDart.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {
constexpr int kPoisonImpact = 9;
}

void PoisonDart::OnHit(engine::Collider2D* other) {
    if (!canDoDamage) return;
    const std::string& tag = other->gameObject()->tag;
    const bool isHead = RiderTags::IsHead(tag, target);
    if (!isHead && !RiderTags::IsSide(tag, target)) {
        if (RiderTags::IsGround(tag)) {
            Stick(other->transform());
            canDoDamage = false;
        }
        HideTrail();
        return;
    }
    BikeControllerAbstract* rider = RiderOf(other);
    if (rider != nullptr && rider->isShielding) {
        Bounce(*rider);
    } else {
        Stick(other->transform());
        if (rider != nullptr) {
            // The dart may meet a body collider while it also touches the head; that counts as a
            // head shot too.
            const bool headShot = isHead || IsTouchingHeadOf(*rider);
            rider->OnDamaged(this, gameObject(), baseDamage, false, false, headShot);
            rider->Poison(baseDamage * poisonShare);
        }
        PlayEffect(kPoisonImpact, transform()->position());
        canDoDamage = false;
    }
    HideTrail();
}

}  // namespace game
