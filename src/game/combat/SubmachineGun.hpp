#pragma once

#include "game/combat/BurstGun.hpp"

namespace game {

// The submachine gun: a burst of three bullets 0.05 s apart, with a muzzle flash.
class SubmachineGun : public BurstGun {
public:
    SubmachineGun() {
        bulletType = BulletType::Bullet;
        type = Weapon::SubmachineGun;
    }
};

}  // namespace game
