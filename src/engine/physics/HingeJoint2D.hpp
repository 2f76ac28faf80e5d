#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"

class b2RevoluteJoint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A revolute joint from the Rigidbody2D on this object to `connectedBody` (or to the world
// when that is null; a carried body is joined through its carrier, see
// Rigidbody2D::SetCarrier). The Box2D joint exists while this component is active and enabled
// and both bodies are in the simulation; it is made again (anchors and reference angle
// taken afresh) whenever that becomes true again. A hinge whose connected body was
// destroyed stays off until SetConnectedBody is called.
//
// The joint angle is this body's rotation minus the connected body's, minus their
// difference when the joint was made: counter-clockwise positive, degrees. Limits and the
// motor act on it. Fields are re-applied, when changed, before the next step or query;
// changing an anchor or enableCollision re-makes the joint.
class HingeJoint2D : public Component {
public:
    HingeJoint2D() = default;
    ~HingeJoint2D() override;

    Vector2 anchor;  // in this object's local space
    // In the connected object's local space, or a world point when connected to the world.
    Vector2 connectedAnchor;
    // When set, connectedAnchor is computed (and stored) each time the joint is made, so
    // the bodies are held where they are.
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;  // between the two bodies
    bool useLimits = false;
    float lowerAngle = 0.0f;  // degrees
    float upperAngle = 0.0f;
    bool useMotor = false;
    float motorSpeed = 0.0f;          // degrees per second
    float maxMotorTorque = 10000.0f;  // N*m

    Rigidbody2D* connectedBody() const { return connected_; }
    void SetConnectedBody(Rigidbody2D* body);
    Rigidbody2D* attachedRigidbody() const;
    bool isJointActive() const { return joint_ != nullptr; }
    float jointAngle() const;
    float jointSpeed() const;  // degrees per second
    // Over the last step, on this body: newtons and N*m.
    Vector2 reactionForce() const;
    float reactionTorque() const;
    b2RevoluteJoint* joint() const { return joint_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    bool FindWorld();
    void TryMake();
    void Drop();
    void SyncToBox2D();

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* connected_ = nullptr;
    Rigidbody2D* ownBody_ = nullptr;  // body the live joint was made on
    b2RevoluteJoint* joint_ = nullptr;
    bool isRegistered_ = false;
    bool isConnectedLost_ = false;
    // Both ends ride on one carrier: nothing to make until a body is picked up or let go,
    // which tries every hinge again.
    bool isWithinOneCarrier_ = false;
    bool hasWarned_ = false;

    struct Applied {
        Vector2 anchor;
        Vector2 connectedAnchor;
        bool enableCollision = false;
        bool useLimits = false;
        float lowerAngle = 0.0f;
        float upperAngle = 0.0f;
        bool useMotor = false;
        float motorSpeed = 0.0f;
        float maxMotorTorque = 0.0f;
    } applied_;
};

}  // namespace engine
