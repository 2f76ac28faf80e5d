#pragma once

#include "game/combat/WeaponAbstract.hpp"

namespace game {

class EffectAbstract;

// A gun that fires one projectile of its full damage per use.
class SingleShotGun : public WeaponAbstract {
public:
    float power = 5.0f;
    EffectAbstract* fireEffect = nullptr;  // muzzle flash, when the kind shows one
    BulletType bulletType = BulletType::HeavyBullet;

    void Use() override;

protected:
    // After the projectile left: the sound, the flash, the gun's new angle.
    virtual void AfterShot();
};

}  // namespace game
