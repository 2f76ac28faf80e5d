#pragma once

#include "engine/core/Vector2.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// What a ray found. Tests true when something was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;                    // of the surface hit, pointing back against the ray
    float distance = 0.0f;             // from the ray's origin, in world units
    float fraction = 0.0f;             // of the ray's length
    Rigidbody2D* rigidbody = nullptr;  // null for a collider on no body
    Transform* transform = nullptr;    // of the collider's object

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
