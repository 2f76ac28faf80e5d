#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Affine2.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/physics/Bounds2D.hpp"
#include "engine/physics/TransformWatch.hpp"

class b2Body;
class b2Fixture;
class b2PolygonShape;
class b2Shape;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// One child of a static collider's fixture, as the world's tree of static shapes holds it.
struct StaticShapeProxy {
    b2Fixture* fixture = nullptr;
    int32_t child = 0;
    int32_t id = -1;
};

// Base of every shape. A collider rides on the nearest Rigidbody2D at or above its object,
// placed by its object's pose relative to that body's object, scale included (on a carried
// body, its fixtures are its carrier's: see Rigidbody2D::SetCarrier). With no
// body above, it lives on a static body of its own at its object's pose (moving the
// transform moves it). Its fixtures exist while the component is active and enabled.
// Its layer is its object's `layer`.
//
// Fields are read when the fixtures are built and re-applied, when changed, before the
// next step (and before a query while the collider is new or moved since the last step:
// see PhysicsWorld::SyncTransforms). Changing the shape, offset or isTrigger rebuilds the fixtures
// (touching pairs carry over without exit and enter).
class Collider2D : public Component, private TransformListener {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset;  // in the object's local space
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;  // kg per square unit

    // Null when on a static body of its own.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    // Has fixtures in the world right now.
    bool isInSimulation() const { return !fixtures_.empty(); }
    int fixtureCount() const { return static_cast<int>(fixtures_.size()); }
    // Tight box around the fixtures in world units; empty at the object's position when
    // there are none.
    Bounds2D bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;
    // The layer the fixtures use (the object's layer when last synced).
    int layer() const { return appliedLayer_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D();

    // Adds the shapes of this collider, mapping object-local points by `toBody`.
    virtual void BuildShapes(const Affine2& toBody) = 0;
    // Whether the subclass's own shape fields differ from those last built.
    virtual bool HaveShapeSettingsChanged() const = 0;
    virtual void RememberShapeSettings() = 0;
    // From BuildShapes only: one fixture for the shape.
    void AddShape(const b2Shape& shape);
    // Logs a line naming this collider's object.
    void Warn(const char* what) const;
    // A convex polygon from body-space points (any winding, at most 8 after welding);
    // false, building nothing, when they enclose no area.
    // Works in a buffer the collider keeps, so a collider switched off and on again (a
    // pooled projectile's every shot) builds without allocating.
    bool MakePolygon(const Vector2* points, size_t count, float radius, b2PolygonShape& out);

private:
    std::vector<Vector2> polygonScratch_;

    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void OnTransformChanged() override;

    bool FindWorld();
    Rigidbody2D* FindAttachTarget() const;
    void Build();
    void Teardown();
    void SyncToBox2D();
    void ApplyFilter();
    // Dropped by a body that goes away; rebuilt on the next sync if still wanted.
    void DetachFromBody();
    b2Body* hostBody() const;
    float EffectiveDensity() const;

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* staticBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    TransformWatch watch_;
    Affine2 toBody_;
    b2Body* buildBody_ = nullptr;
    b2FixtureDef* buildDef_ = nullptr;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    uint64_t serial_ = 0;
    std::vector<int> pairIds_;
    // On a static body of its own, each fixture child is also in the world's tree of
    // static shapes; otherwise the layer it is counted on among the moving ones (-1: not).
    std::vector<StaticShapeProxy> staticProxies_;
    int movingLayer_ = -1;

    bool isWanted_ = false;  // active and enabled: should have fixtures
    bool isRegistered_ = false;
    bool isPlacementDirty_ = false;
    bool isRebuildPending_ = false;
    bool hasWarnedLayer_ = false;
    bool hasWarnedWorld_ = false;
    bool isSyncQueued_ = false;

    bool appliedTrigger_ = false;
    Vector2 appliedOffset_;
    float appliedFriction_ = 0.0f;
    float appliedBounciness_ = 0.0f;
    float appliedDensity_ = 0.0f;
    int appliedLayer_ = 0;
    uint32_t appliedFilterVersion_ = 0;
};

}  // namespace engine
