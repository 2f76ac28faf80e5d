/*
 * Follows each shot with a random launch sound and the muzzle effect, leaving out whichever is not
 * set.
 */
#include "game/combat/FrostGun.hpp"

#include "engine/core/Random.hpp"
#include "game/combat/EffectAbstract.hpp"

namespace game {

void FrostGun::AfterShot() {
    if (!launchSFXs.empty()) {
        PlayThroughCarrier(
            launchSFXs[static_cast<size_t>(Rand().Range(0, static_cast<int>(launchSFXs.size())))]);
    }
    if (fireEffect != nullptr) fireEffect->Active();
}

}  // namespace game
