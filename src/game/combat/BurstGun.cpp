#include "game/combat/BurstGun.hpp"

#include "engine/core/Random.hpp"
#include "game/combat/EffectAbstract.hpp"

namespace game {

void BurstGun::Use() {
    if (!canUse) return;
    canUse = false;
    if (parent == nullptr) return;
    StartSequence(DoBurst());
    if (haveFlash && fireEffect != nullptr) fireEffect->Active();
    PlayThroughCarrier(shootSFX);
    rotation = Rand().Range(angleMin, angleMax);
}

engine::Sequence BurstGun::DoBurst() {
    OnBurstStart();
    for (int i = 0; i < shots; ++i) {
        // Tip and aim are read anew for every shot: the bike moves and tilts under a burst.
        Launch(bulletType, baseDamage / 3.0f, power);
        co_await engine::RealSeconds(spacing);
    }
    OnBurstEnd();
}

}  // namespace game
