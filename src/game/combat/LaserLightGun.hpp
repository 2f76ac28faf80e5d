#pragma once

#include "game/combat/BurstGun.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

// The light laser: a burst of three bolts 0.17 s apart, the muzzle glowing while it lasts.
class LaserLightGun : public BurstGun {
public:
    engine::ParticleSystem* glow = nullptr;

    LaserLightGun() {
        bulletType = BulletType::SentryBullet;
        type = Weapon::LaserLightGun;
        haveFlash = false;
    }

protected:
    void OnBurstStart() override;
    void OnBurstEnd() override;
    void OnReset() override { OnBurstEnd(); }
};

}  // namespace game
