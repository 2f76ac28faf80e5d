#pragma once

#include "game/combat/SingleShotGun.hpp"

namespace game {

// The rocket launcher: one rocket a shot, with a muzzle flash.
class RocketLaucher : public SingleShotGun {
public:
    RocketLaucher() {
        bulletType = BulletType::Rocket;
        type = Weapon::RocketLauncher;
    }
};

}  // namespace game
