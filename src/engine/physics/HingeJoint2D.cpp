/*
 * Keeps one Box2D revolute joint in step with the component's fields. Enabling, a change of
 * connected body and the world's sync lead to TryMake, which returns without a joint until its
 * conditions hold and so can be called again at will; Drop undoes it. SyncToBox2D compares the
 * fields with the copy in applied_ and either pushes single settings to the live joint or makes it
 * afresh. The hinge must be registered with the world, which drops and retries joints as bodies
 * leave and return.
 */
#include "engine/physics/HingeJoint2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Box2DMath.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

HingeJoint2D::~HingeJoint2D() {
    if (world_ == nullptr) return;
    Drop();
    if (isRegistered_) world_->UnregisterHinge(this);
}

bool HingeJoint2D::FindWorld() {
    if (world_ == nullptr) {
        world_ = scene().GetSystem<PhysicsWorld>();
        if (world_ == nullptr) {
            // hasWarned_ is shared with the missing-body warning in SyncToBox2D, so one hinge logs
            // at most one of the two.
            if (!hasWarned_) Log::Warning("HingeJoint2D on '" + name() + "': the scene has no PhysicsWorld");
            hasWarned_ = true;
            return false;
        }
        world_->Adopt(scene());
    }
    if (!isRegistered_) {
        world_->RegisterHinge(this);
        isRegistered_ = true;
    }
    return true;
}

void HingeJoint2D::Awake() { FindWorld(); }

void HingeJoint2D::OnEnable() {
    if (FindWorld()) TryMake();
}

void HingeJoint2D::OnDisable() { Drop(); }

void HingeJoint2D::OnDestroy() {
    Drop();
    if (world_ != nullptr && isRegistered_) {
        world_->UnregisterHinge(this);
        isRegistered_ = false;
    }
}

Rigidbody2D* HingeJoint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    // Naming the same body again does nothing while the joint lives, but tries anew when there is
    // none or the link was lost.
    if (body == connected_ && !isConnectedLost_ && joint_ != nullptr) return;
    // Registered from here on, so the world can clear the link if that body is destroyed
    // before this hinge ever wakes.
    FindWorld();
    Drop();
    connected_ = body;
    isConnectedLost_ = false;
    TryMake();
}

void HingeJoint2D::TryMake() {
    // Cleared first, so that it stands only when the carrier check below finds both ends on one
    // host. While it stands, syncs pass over this hinge.
    isWithinOneCarrier_ = false;
    if (joint_ != nullptr || world_ == nullptr || !isActiveAndEnabled() || isConnectedLost_) return;
    b2World& w = *world_->world_;
    // Box2D allows no joint to be created during a step; a later sync tries again.
    if (w.IsLocked()) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (own == nullptr || own == connected_) return;
    if (own->EnsureBody() == nullptr) return;
    // Carried bodies are joined through their carriers; a joint from a carrier to itself
    // would hold nothing.
    Rigidbody2D* ownHost = own->Host();
    b2Body* bodyB = ownHost->EnsureBody();
    if (bodyB == nullptr || !bodyB->IsEnabled()) return;
    b2Body* bodyA = world_->groundBody_;
    if (connected_ != nullptr) {
        if (connected_->EnsureBody() == nullptr) return;
        Rigidbody2D* connectedHost = connected_->Host();
        if (connectedHost == ownHost) {
            isWithinOneCarrier_ = true;
            return;
        }
        bodyA = connectedHost->EnsureBody();
        if (bodyA == nullptr || !bodyA->IsEnabled()) return;
        if (connectedHost->isTeleportPending_) connectedHost->ApplyPendingTeleport();
    }
    // Waiting teleports must land before anchors and angles are read below, or the joint would be
    // made for the old poses.
    if (ownHost->isTeleportPending_) ownHost->ApplyPendingTeleport();

    const Vector2 worldAnchor = transform()->TransformPoint(anchor).xy();
    // With unrotated, unscaled objects, this one at (2, 0), the connected one at (5, 0) and anchor
    // (1, 0), the world anchor is (3, 0) and connectedAnchor becomes (-2, 0).
    if (autoConfigureConnectedAnchor) {
        connectedAnchor = connected_ != nullptr
                              ? connected_->transform()->InverseTransformPoint(worldAnchor).xy()
                              : worldAnchor;
    }
    const Vector2 worldConnected = connected_ != nullptr
                                       ? connected_->transform()->TransformPoint(connectedAnchor).xy()
                                       : connectedAnchor;

    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint(ToB2(worldConnected));
    def.localAnchorB = bodyB->GetLocalPoint(ToB2(worldAnchor));
    // Makes the joint start at angle 0: made with bodies at 90 and 30 degrees, it reads 10 once
    // this one has turned to 100.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.enableLimit = useLimits;
    // Box2D wants the lower limit first, so limits given as 30 and -10 are passed as -10 and 30.
    def.lowerAngle = std::min(lowerAngle, upperAngle) * Mathf::Deg2Rad;
    def.upperAngle = std::max(lowerAngle, upperAngle) * Mathf::Deg2Rad;
    def.enableMotor = useMotor;
    def.motorSpeed = motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = maxMotorTorque;
    def.collideConnected = enableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2RevoluteJoint*>(w.CreateJoint(&def));
    ownBody_ = own;
    // Copied after connectedAnchor may have been computed above, so that value does not look like
    // an edit on the next sync.
    applied_ = {anchor,     connectedAnchor, enableCollision, useLimits,     lowerAngle,
                upperAngle, useMotor,        motorSpeed,      maxMotorTorque};
}

void HingeJoint2D::Drop() {
    if (joint_ == nullptr) return;
    if (world_ != nullptr && !world_->world_->IsLocked()) world_->world_->DestroyJoint(joint_);
    joint_ = nullptr;
    ownBody_ = nullptr;
}

void HingeJoint2D::SyncToBox2D() {
    if (world_ == nullptr) return;
    if (joint_ == nullptr) {
        if (isWithinOneCarrier_) return;
        if (!hasWarned_ && isActiveAndEnabled() && GetComponent<Rigidbody2D>() == nullptr) {
            hasWarned_ = true;
            Log::Warning("HingeJoint2D on '" + name() + "' needs a Rigidbody2D on the same object");
        }
        TryMake();
        return;
    }
    // An automatic connectedAnchor is a result, not a setting, so a difference in it does not
    // re-make the joint.
    const bool connectedAnchorMoved =
        !autoConfigureConnectedAnchor && !(connectedAnchor == applied_.connectedAnchor);
    if (!(anchor == applied_.anchor) || connectedAnchorMoved || enableCollision != applied_.enableCollision) {
        Drop();
        TryMake();
        return;
    }
    if (useLimits != applied_.useLimits) {
        applied_.useLimits = useLimits;
        joint_->EnableLimit(useLimits);
    }
    if (lowerAngle != applied_.lowerAngle || upperAngle != applied_.upperAngle) {
        applied_.lowerAngle = lowerAngle;
        applied_.upperAngle = upperAngle;
        joint_->SetLimits(std::min(lowerAngle, upperAngle) * Mathf::Deg2Rad,
                          std::max(lowerAngle, upperAngle) * Mathf::Deg2Rad);
    }
    if (useMotor != applied_.useMotor) {
        applied_.useMotor = useMotor;
        joint_->EnableMotor(useMotor);
    }
    if (motorSpeed != applied_.motorSpeed) {
        applied_.motorSpeed = motorSpeed;
        joint_->SetMotorSpeed(motorSpeed * Mathf::Deg2Rad);
    }
    if (maxMotorTorque != applied_.maxMotorTorque) {
        applied_.maxMotorTorque = maxMotorTorque;
        joint_->SetMaxMotorTorque(maxMotorTorque);
    }
}

float HingeJoint2D::jointAngle() const {
    return joint_ != nullptr ? joint_->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return joint_ != nullptr ? joint_->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

Vector2 HingeJoint2D::reactionForce() const {
    if (joint_ == nullptr || world_ == nullptr) return {};
    // Box2D divides the last step's impulse by its length: after a step of 0.02 s the factor is
    // 50, and an impulse of 2 reads as 100 newtons.
    return FromB2(joint_->GetReactionForce(1.0f / world_->lastStep_));
}

float HingeJoint2D::reactionTorque() const {
    if (joint_ == nullptr || world_ == nullptr) return 0.0f;
    return joint_->GetReactionTorque(1.0f / world_->lastStep_);
}

}  // namespace engine
