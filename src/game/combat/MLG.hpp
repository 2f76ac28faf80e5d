#pragma once

#include "game/combat/SingleShotGun.hpp"

namespace game {

// The heavy gun: one heavy bullet a shot, with a muzzle flash.
class MLG : public SingleShotGun {
public:
    MLG() {
        bulletType = BulletType::HeavyBullet;
        type = Weapon::MLG;
    }
};

}  // namespace game
