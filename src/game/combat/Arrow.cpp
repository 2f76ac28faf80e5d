#include "game/combat/Arrow.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

using engine::Vector2;

void Arrow::SetUp(float damage) {
    BulletAbstract::SetUp(damage);
    canDoDamage = true;
    bouncedOff_ = nullptr;
    if (trail != nullptr) trail->SetActive(true);
    timeOut = lifetime;
}

void Arrow::Update() {
    if (timeOut > 0.0f) {
        timeOut -= time().deltaTime;
    } else {
        Deactive();
    }
}

void Arrow::FixedUpdate() {
    if (canDoDamage) TurnToVelocity();
}

void Arrow::OnHit(engine::Collider2D* other) {
    if (!canDoDamage) return;
    const std::string& tag = other->gameObject()->tag;
    const bool isHead = RiderTags::IsHead(tag, target);
    if (isHead || RiderTags::IsSide(tag, target)) {
        BikeControllerAbstract* rider = RiderOf(other);
        if (rider != nullptr && rider->isShielding) {
            Bounce(*rider);
        } else {
            Stick(other->transform());
            if (rider != nullptr) {
                const bool headShot = isHead || IsTouchingHeadOf(*rider);
                rider->OnDamaged(this, gameObject(), baseDamage, false, false, headShot);
            }
            canDoDamage = false;
        }
    } else if (RiderTags::IsGround(tag)) {
        Stick(other->transform());
        canDoDamage = false;
    }
    HideTrail();
}

void Arrow::Stick(engine::Transform* to) {
    rb->SetVelocity({0.0f, 0.0f});
    rb->SetAngularVelocity(0.0f);
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // Out of the simulation it follows its new parent as a plain child would; a body
    // would keep writing its own pose back over the parent's.
    rb->SetSimulated(false);
    SetParent(to);
}

void Arrow::Bounce(const BikeControllerAbstract& rider) {
    // Back the way it came: a shield stops an arrow from behind as well as from the front.
    // Bouncing out it can meet the same rider's next limb: that pushes it on, not back in.
    const float back = &rider == bouncedOff_ ? bounceSign_ : (rb->velocity().x > 0.0f ? -1.0f : 1.0f);
    bouncedOff_ = &rider;
    bounceSign_ = back;
    rb->SetVelocity({0.0f, 0.0f});
    engine::Random& rng = Rand();
    const Vector2 push{back * rng.Range(bounceBackMin, bounceBackMax),
                       rng.Range(bounceLiftMin, bounceLiftMax)};
    // Still able to hurt, it flies on nose first like any arrow in flight.
    rb->AddForce(push, engine::ForceMode2D::Impulse);
}

void Arrow::HideTrail() {
    if (trail != nullptr) trail->SetActive(false);
}

}  // namespace game
