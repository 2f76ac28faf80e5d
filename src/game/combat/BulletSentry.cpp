/*
 * Carries a piercing bolt through riders, hurting each remembered rider once, until ground or the
 * end of its flight count sends it off through Deactive.
 */
#include "game/combat/BulletSentry.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

void BulletSentry::SetUp(float damage) {
    BulletAbstract::SetUp(damage);
    hurtCount_ = 0;
}

void BulletSentry::Update() {
    if (!isDead && CountFlight()) Deactive();
}

void BulletSentry::OnHit(engine::Collider2D* other) {
    if (isDead) return;
    const std::string& tag = other->gameObject()->tag;
    if (RiderTags::IsAnySide(tag)) {
        BikeControllerAbstract* rider = RiderOf(other);
        if (rider == nullptr) return;
        // Entries from hurtCount_ on are left over from earlier flights, so the search stops there
        // and SetUp can reset the count alone.
        const auto end = hurt_.begin() + hurtCount_;
        if (std::find(hurt_.begin(), end, rider) != end) return;
        if (hurtCount_ < static_cast<int>(hurt_.size())) hurt_[static_cast<size_t>(hurtCount_++)] = rider;
        rider->OnDamaged(this, gameObject(), baseDamage, false, false, false);
    } else if (RiderTags::IsGround(tag)) {
        Deactive();
    }
}

}  // namespace game
