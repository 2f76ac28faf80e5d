#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/physics/TransformWatch.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A Box2D body following its object. The body is made in Awake (or earlier, on first use)
// at the transform's world pose; after every step the pose is written back to the
// transform. Moving the transform (or any parent) from game code teleports the body there
// before the next step or query, keeping its velocity. Colliders on this object and on
// children without a body of their own ride on it. The body leaves the simulation while
// the object is inactive, the component disabled or `simulated` is off.
//
// The plain fields below are read when the body is made and re-applied, when changed,
// before the next step, or at once by any method of this body (queries see those of a body
// made or moved since the last step too: see PhysicsWorld::SyncTransforms).
class Rigidbody2D : public Component, private TransformListener {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    Rigidbody2D();
    ~Rigidbody2D() override;

    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    bool isBullet = false;  // continuous collision against other moving bodies
    bool canSleep = true;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool simulated() const { return isSimulatedWanted_; }
    // Off takes the body out at once (trigger exits are sent), on brings it back.
    void SetSimulated(bool on);
    // Body present and in the simulation right now.
    bool isSimulating() const;

    // Mass comes from the colliders' density unless set here; setting it keeps the
    // centre of mass and scales the rotational inertia to match.
    float mass() const;
    void SetMass(float kilograms);
    void UseAutoMass();
    bool useAutoMass() const { return useAutoMass_; }
    float inertia() const;
    // Rotational inertia about the centre of mass comes from the colliders too; a body
    // without any has none and so cannot turn at all (as if its rotation were frozen)
    // until it is given some here. It survives the colliders being rebuilt and a new mass.
    void SetInertia(float inertia);
    void UseAutoInertia();
    bool useAutoInertia() const { return useAutoInertia_; }
    Vector2 worldCenterOfMass() const;

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    // Force mode: newtons over the coming step; impulse mode: an immediate change of
    // momentum (N*s). Torques are N*m (impulses N*m*s), not degrees.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's pose (a moved transform shows here after the next step or query).
    Vector2 position() const;
    float rotation() const;  // degrees, not wrapped
    // Move the body (and its transform, at once), keeping its velocity.
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);
    void MovePosition(Vector2 position) { SetPosition(position); }
    void MoveRotation(float degrees) { SetRotation(degrees); }

    // --- riding on another body ---------------------------------------------------------
    // Carried by `carrier` (null lets go), this body becomes a rigid part of it, as if
    // welded where it stands, at none of a simulated body's cost: it leaves the
    // simulation, its colliders become fixtures of the carrier's body, its mass joins the
    // carrier's, its hinges join the carrier's body instead (one that would join the
    // carrier to itself is not made), and after every step its transform is posed from
    // the carrier's. Its pose, velocity and awake state read as those of its place on the
    // carrier, and forces given to it push the carrier there; setting its position,
    // rotation or velocity does nothing. Moving its transform carries it at the new place.
    // Let go, it is back in the simulation where it was carried, moving as that point of
    // the carrier did, with its hinges made afresh there. A body that carries others
    // cannot be carried; a body carried by a carried one rides on that one's carrier. A
    // carrier that goes away lets go of what it carried first.
    void SetCarrier(Rigidbody2D* carrier);
    Rigidbody2D* carrier() const { return carrier_; }
    bool isCarried() const { return carrier_ != nullptr; }

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();
    // Any collider of this body touching a collider on one of the layers.
    bool IsTouchingLayers(uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;

    b2Body* body() const { return body_; }
    PhysicsWorld* world() const { return world_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class PhysicsWorld;

    void OnTransformChanged() override;

    bool FindWorld();
    b2Body* EnsureBody();
    void SyncSettings();
    void SyncToBox2D();
    void ApplyPendingTeleport();
    void ApplyMass();
    void ApplyInterpolation();
    void UpdateSimulation();
    void ClaimColliders();
    void ReleaseBody();
    void WriteBackPose();
    void WriteTransform();
    int HierarchyDepth() const;
    // The body that simulates this one: its carrier, or itself.
    Rigidbody2D* Host() { return carrier_ != nullptr ? carrier_ : this; }
    const Rigidbody2D* Host() const { return carrier_ != nullptr ? carrier_ : this; }
    b2Body* HostBody() const { return Host()->body_; }
    // Where a carried body is now: its carrier's pose composed with its place on it.
    void CarriedPose(Vector2& position, float& radians) const;
    void RefreshCarryPlace();
    // A carried body's centre of mass in its carrier's frame.
    Vector2 CarriedCentreOnHost() const;
    void PickUp(Rigidbody2D* carrier);
    void LetGo();
    // Poses the transforms of the carried bodies from this body's pose now.
    void WriteCarried();
    void MoveCollidersToHost();
    void LetGoOfAll();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    TransformWatch watch_;
    uint64_t serial_ = 0;
    int depth_ = 0;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool isSimulatedWanted_ = true;
    bool useAutoMass_ = true;
    float mass_ = 1.0f;
    bool useAutoInertia_ = true;
    float inertia_ = 0.0f;
    bool isRegistered_ = false;
    bool isReleased_ = false;
    bool hasWarned_ = false;
    bool isTeleportPending_ = false;
    bool isFollowPending_ = false;
    bool wasAwakeBeforeStep_ = false;
    bool isSyncQueued_ = false;

    // Carrying: who carries this body, and what this one carries. Its place on the
    // carrier is in the carrier's frame; its mass, centre (own frame) and inertia about
    // that centre are taken when it is picked up.
    Rigidbody2D* carrier_ = nullptr;
    std::vector<Rigidbody2D*> carried_;
    Vector2 carryPosition_;
    float carryRadians_ = 0.0f;
    bool isCarryPlaceStale_ = false;
    float carriedMass_ = 0.0f;
    Vector2 carriedCentre_;
    float carriedInertia_ = 0.0f;

    struct Applied {
        float gravityScale = 1.0f;
        float linearDamping = 0.0f;
        float angularDamping = 0.0f;
        bool freezeRotation = false;
        bool isBullet = false;
        bool canSleep = true;
    } applied_;
};

}  // namespace engine
