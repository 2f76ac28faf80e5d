#pragma once

#include "game/combat/BurstGun.hpp"

namespace game {

// The poison gun: a single dart of a third of its damage, which poisons the rider it sticks in.
class PoisonGun : public BurstGun {
public:
    PoisonGun() {
        bulletType = BulletType::PoisonDart;
        type = Weapon::PoisonGun;
    }
};

}  // namespace game
