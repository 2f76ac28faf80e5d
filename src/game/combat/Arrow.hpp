#pragma once

#include "game/combat/BulletAbstract.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The crossbow's bolt. It flies nose first along its arc; it sticks in the first rider
// of the target side it meets (hurting it, twice on the head) or in the ground, and
// rides along with what it stuck in; a shielded rider makes it bounce back, still able
// to hurt. It lasts `timeOut` seconds from the shot, stuck or not. Riders know a hit by
// this exact class (its own hit sound).
class Arrow : public BulletAbstract {
public:
    bool canDoDamage = true;
    engine::GameObject* trail = nullptr;  // the flight trail, hidden on the first contact
    float timeOut = 10.0f;
    // The push off a shield (see the kind's tuning).
    float bounceBackMin = 3.0f;
    float bounceBackMax = 5.0f;
    float bounceLiftMin = -1.0f;
    float bounceLiftMax = 3.0f;

    void SetUp(float damage) override;
    void Update() override;
    void FixedUpdate() override;
    void OnHit(engine::Collider2D* other) override;

protected:
    // Stops dead and rides along with `to` from now on.
    void Stick(engine::Transform* to);
    void Bounce(const BikeControllerAbstract& rider);
    void HideTrail();

private:
    const BikeControllerAbstract* bouncedOff_ = nullptr;
    float bounceSign_ = -1.0f;
};

}  // namespace game
