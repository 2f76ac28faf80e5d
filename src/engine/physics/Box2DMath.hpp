#pragma once

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/core/Vector2.hpp"

namespace engine {

class Collider2D;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
// Every fixture made by a collider points back to it.
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    if (fixture == nullptr) return nullptr;
    // Box2D 2.4 keeps user data as an integer and only offers a non-const accessor.
    const uintptr_t pointer = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;
    return reinterpret_cast<Collider2D*>(pointer);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace engine
