#pragma once

#include "game/combat/SingleShotGun.hpp"

namespace game {

// The crossbow: one arrow a shot, no flash; after a shot it is held tilted up.
class Bow : public SingleShotGun {
public:
    Bow() {
        bulletType = BulletType::Arrow;
        type = Weapon::Crossbow;
        power = 3.0f;
    }

    float angleMin = 5.0f;  // a shot tilts it up to a world angle in [angleMin, angleMax]
    float angleMax = 10.0f;

protected:
    void AfterShot() override;
};

}  // namespace game
