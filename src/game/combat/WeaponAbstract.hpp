#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "game/combat/Weapon.hpp"

namespace engine {
class HingeJoint2D;
}

namespace game {

class BikeControllerAbstract;

// Base of every mounted weapon. A rider holds weapons only through this interface:
// mount, pull the trigger, drop.
class WeaponAbstract : public engine::Component {
public:
    int weaponType = 0;  // the slot it mounts in: 0 primary, 1 secondary
    Weapon type = Weapon::SubmachineGun;
    BikeControllerAbstract* parent = nullptr;
    std::string target;

    virtual void SetUp(BikeControllerAbstract* rider, engine::HingeJoint2D* holder,
                       const std::string& targetTag) {
        parent = rider;
        target = targetTag;
    }
    virtual void Use() {}
    virtual void Dispose() { parent = nullptr; }
};

}  // namespace game
