/*
 * Each use clears `canUse`, even with no `parent` to fire for, then launches one projectile before
 * the sound and flash.
 */
#include "game/combat/SingleShotGun.hpp"

#include "game/combat/EffectAbstract.hpp"

namespace game {

void SingleShotGun::Use() {
    if (!canUse) return;
    canUse = false;
    if (parent == nullptr) return;
    Launch(bulletType, baseDamage, power);
    AfterShot();
}

void SingleShotGun::AfterShot() {
    PlayThroughCarrier(shootSFX);
    if (fireEffect != nullptr) fireEffect->Active();
}

}  // namespace game
