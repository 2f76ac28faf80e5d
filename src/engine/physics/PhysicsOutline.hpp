#pragma once

#include <vector>

#include "engine/core/Vector2.hpp"

namespace engine {

class Collider2D;

// One fixture's outline in world units, for a debug overlay.
struct PhysicsOutline {
    const Collider2D* collider = nullptr;
    std::vector<Vector2> points;
    bool isClosed = true;
    bool isTrigger = false;
    bool isStatic = false;
    bool isAwake = false;
};

}  // namespace engine
