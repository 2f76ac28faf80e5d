#pragma once

#include "game/combat/BulletAbstract.hpp"

namespace game {

// A projectile kind riders react to by its class.
class Rocket : public BulletAbstract {};

}  // namespace game
