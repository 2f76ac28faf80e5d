/*
 * Plays the muzzle glow during a burst and clears it at once on its end or a reset.
 */
#include "game/combat/LaserLightGun.hpp"

#include "engine/render/ParticleSystem.hpp"

namespace game {

void LaserLightGun::OnBurstStart() {
    if (glow != nullptr) glow->Play();
}

void LaserLightGun::OnBurstEnd() {
    if (glow != nullptr) glow->Stop(true, engine::ParticleSystem::StopMode::StopEmittingAndClear);
}

}  // namespace game
