#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A track object riders react to by its class.
class SwingThornTrap : public engine::Component {};

}  // namespace game
