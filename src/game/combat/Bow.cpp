/*
 * After a shot, plays its sound and picks a random tilt.
 */
#include "game/combat/Bow.hpp"

#include "engine/core/Random.hpp"

namespace game {

void Bow::AfterShot() {
    PlayThroughCarrier(shootSFX);
    rotation = Rand().Range(angleMin, angleMax);
}

}  // namespace game
