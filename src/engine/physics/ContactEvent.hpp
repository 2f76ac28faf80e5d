#pragma once

#include <cstdint>

#include "engine/core/Vector2.hpp"

namespace engine {

// One begin or end of touching between two fixtures, recorded while Box2D steps and
// handled after it. Colliders are named by slot and generation, never by pointer, so an
// event outliving its collider resolves to nothing instead of freed memory.
struct ContactEvent {
    uint32_t slotA = 0;
    uint32_t generationA = 0;
    uint32_t slotB = 0;
    uint32_t generationB = 0;
    bool isBegin = false;
    bool isSensor = false;
    // Solid begins only: the contact manifold, its normal pointing from A to B, and both
    // bodies' velocities at that moment.
    int pointCount = 0;
    Vector2 points[2];
    Vector2 normal;
    Vector2 velocityA;
    Vector2 velocityB;
};

}  // namespace engine
