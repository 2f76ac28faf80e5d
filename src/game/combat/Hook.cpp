/*
 * Fastens the object's first hinge to the first ground that touches it and holds on until
 * ResetHook. Both paths call FindJoints first, so they also work before Start has run.
 */
#include "game/combat/Hook.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"

namespace game {

void Hook::FindJoints() {
    if (joints.empty()) gameObject()->GetComponents(joints);
}

void Hook::Start() { FindJoints(); }

void Hook::OnTriggerEnter2D(engine::Collider2D* other) {
    if (check || other == nullptr || !other->CompareTag("Ground")) return;
    FindJoints();
    if (joints.empty() || joints.front() == nullptr) return;
    engine::HingeJoint2D* joint = joints.front();
    // The body is set before the hinge is switched on, so the hinge never pulls on an old one;
    // ResetHook undoes this in reverse order.
    joint->SetConnectedBody(other->attachedRigidbody());
    joint->SetEnabled(true);
    check = true;
}

void Hook::ResetHook() {
    FindJoints();
    check = false;
    if (!joints.empty() && joints.front() != nullptr) {
        joints.front()->SetEnabled(false);
        joints.front()->SetConnectedBody(nullptr);
    }
}

}  // namespace game
