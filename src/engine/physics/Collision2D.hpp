#pragma once

#include "engine/core/Vector2.hpp"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// What OnCollisionEnter2D receives. Named from the receiver's point of view, as in the
// familiar engines: `collider` and `rigidbody` belong to the object that was hit (the
// other one), `otherCollider` and `otherRigidbody` to the receiving object itself.
struct Collision2D {
    static constexpr int kMaxContacts = 2;

    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // null when the other collider is on no body
    Rigidbody2D* otherRigidbody = nullptr;  // null when the receiver's collider is on no body
    // Points from the other collider towards the receiver (up, for a ball landing on the ground).
    Vector2 normal;
    // The other body's velocity minus the receiver's, both at their centres of mass, as they
    // were when the contact began.
    Vector2 relativeVelocity;
    int contactCount = 0;
    Vector2 points[kMaxContacts];

    // The other object, and its transform.
    GameObject* gameObject() const;
    Transform* transform() const;
    Vector2 GetContact(int index) const {
        return index >= 0 && index < contactCount ? points[index] : Vector2{};
    }
};

}  // namespace engine
