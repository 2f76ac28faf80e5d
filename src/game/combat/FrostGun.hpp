#pragma once

#include <vector>

#include "game/combat/SingleShotGun.hpp"

namespace game {

// The frost gun: one bolt a shot that freezes the rider it hits, with a muzzle flash and
// one of its launch sounds.
class FrostGun : public SingleShotGun {
public:
    std::vector<const engine::AudioClip*> launchSFXs;

    FrostGun() {
        bulletType = BulletType::FrostBullet;
        type = Weapon::FrostGun;
        power = 20.0f;
    }

protected:
    void AfterShot() override;
};

}  // namespace game
