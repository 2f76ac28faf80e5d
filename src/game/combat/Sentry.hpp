#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A track object riders react to by its class.
class Sentry : public engine::Component {};

}  // namespace game
