#pragma once

#include "engine/core/Sequence.hpp"
#include "game/combat/WeaponAbstract.hpp"

namespace game {

class EffectAbstract;

// A gun that fires a burst per use: `shots` projectiles of a third of its damage each,
// `spacing` seconds of real time apart, so slow motion does not spread a burst out. A
// shot tilts the gun to a new angle drawn from [angleMin, angleMax].
class BurstGun : public WeaponAbstract {
public:
    float power = 5.0f;
    EffectAbstract* fireEffect = nullptr;  // muzzle flash, when the kind shows one
    BulletType bulletType = BulletType::Bullet;
    int shots = 3;
    float spacing = 0.05f;
    float angleMin = -1.0f;
    float angleMax = 2.0f;
    bool haveFlash = true;

    void Use() override;

protected:
    engine::Sequence DoBurst();
    virtual void OnBurstStart() {}
    virtual void OnBurstEnd() {}
};

}  // namespace game
