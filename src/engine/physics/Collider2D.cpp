/*
 * Keeps a scene object's collision shapes in step with the Box2D world. Enabling a collider builds
 * fixtures, on the body of the nearest usable rigidbody at or above it or else on a static body of
 * its own; disabling or destroying removes them. Later edits to fields or transform wait for
 * SyncToBox2D, which compares them with the values saved by Build and then patches the fixtures or
 * rebuilds them. Subclasses supply geometry in BuildShapes by calling AddShape. Bounds and touch
 * queries read the built fixtures and contacts, not the pending field values.
 */
#include "engine/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Box2DMath.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

namespace {

// The tolerance is absolute below 1 and relative above it: 1000 and 1000.005 are equal because the
// limit there is about 0.01. NaN never compares equal.
bool NearlyEqual(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

// Float noise from composing transforms must not rebuild fixtures every step.
bool NearlyEqual(const Affine2& m, const Affine2& n) {
    return NearlyEqual(m.a, n.a) && NearlyEqual(m.b, n.b) && NearlyEqual(m.c, n.c) && NearlyEqual(m.d, n.d) &&
           NearlyEqual(m.tx, n.tx) && NearlyEqual(m.ty, n.ty);
}

}  // namespace

Collider2D::Collider2D() : watch_(*this) {}

// Fixtures go before the collider is unregistered, while the world still knows it. Clearing
// isWanted_ first keeps Build and SyncToBox2D from making new fixtures during the removal.
Collider2D::~Collider2D() {
    if (world_ != nullptr) {
        PhysicsWorld* world = world_;
        ++world->muteDepth_;
        isWanted_ = false;
        if (!fixtures_.empty() || staticBody_ != nullptr) world->RunRemoval([this] { Teardown(); });
        if (isRegistered_) {
            world->UnregisterCollider(this);
            isRegistered_ = false;
        }
        --world->muteDepth_;
    }
    watch_.Detach();
}

void Collider2D::Warn(const char* what) const { Log::Warning(std::string(what) + " (on '" + name() + "')"); }

// Looks up the world and registers with it once. A missing world is warned about a single time but
// searched for again on the next call, so a collider enabled later can still find one.
bool Collider2D::FindWorld() {
    if (world_ == nullptr) {
        world_ = scene().GetSystem<PhysicsWorld>();
        if (world_ == nullptr) {
            if (!hasWarnedWorld_) Warn("collider ignored: the scene has no PhysicsWorld");
            hasWarnedWorld_ = true;
            return false;
        }
        world_->Adopt(scene());
    }
    if (!isRegistered_) {
        world_->RegisterCollider(this);
        isRegistered_ = true;
        if (!watch_.Attach(*transform()))
            Warn("collider's transform listener is taken; moves will not follow");
    }
    return true;
}

void Collider2D::Awake() { FindWorld(); }

void Collider2D::OnEnable() {
    if (world_ == nullptr && !FindWorld()) return;
    isWanted_ = true;
    Build();
}

void Collider2D::OnDisable() {
    if (world_ == nullptr) return;
    // Cleared before the removal so that a Build or sync reached from a callback does nothing.
    isWanted_ = false;
    isRebuildPending_ = false;
    // Exits are called back inside; this component may be gone afterwards.
    world_->RunRemoval([this] { Teardown(); });
}

void Collider2D::OnDestroy() {}

// The search starts at the collider's own object and climbs through its parents. Released
// rigidbodies are passed over, so a usable one higher up can still be chosen.
Rigidbody2D* Collider2D::FindAttachTarget() const {
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject()->GetComponent<Rigidbody2D>();
        if (rb != nullptr && !rb->isReleased_) return rb;
    }
    return nullptr;
}

// All fixtures of one build share a body, so the first one is enough to find it. Null means
// nothing is built.
b2Body* Collider2D::hostBody() const {
    if (staticBody_ != nullptr) return staticBody_;
    return fixtures_.empty() ? nullptr : fixtures_.front()->GetBody();
}

// Creates the fixtures from the current fields and records what was applied. It does nothing if
// fixtures or a static body already exist, so a rebuild must call Teardown first.
void Collider2D::Build() {
    if (world_ == nullptr || !isWanted_ || !fixtures_.empty() || staticBody_ != nullptr) return;
    b2World& w = *world_->world_;
    // Box2D cannot create bodies or fixtures during a step. Returning before the flags are cleared
    // keeps an already pending rebuild pending.
    if (w.IsLocked()) return;
    isRebuildPending_ = false;
    isPlacementDirty_ = false;

    Rigidbody2D* target = FindAttachTarget();
    b2Body* body = target != nullptr ? target->EnsureBody() : nullptr;
    // A carried body's colliders are fixtures of its carrier's body.
    Rigidbody2D* host = target != nullptr ? target->Host() : nullptr;
    if (body != nullptr && host != target) body = host->EnsureBody();
    Vector2 framePosition;
    float frameDegrees = 0.0f;
    if (body != nullptr) {
        attached_ = target;
        // The body's pose is read just below, so a waiting teleport has to land first or the
        // shapes would be placed relative to the old pose.
        if (host->isTeleportPending_) host->ApplyPendingTeleport();
        framePosition = FromB2(body->GetPosition());
        frameDegrees = body->GetAngle() * Mathf::Rad2Deg;
    } else {
        attached_ = nullptr;
        framePosition = transform()->position().xy();
        frameDegrees = transform()->rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(framePosition);
        def.angle = frameDegrees * Mathf::Deg2Rad;
        staticBody_ = w.CreateBody(&def);
        body = staticBody_;
    }
    // Maps the collider's local space into the body's frame. With the body at (10, 0) unrotated
    // and the object at (12, 1), the local origin lands on (2, 1). The frame has unit scale
    // because Box2D bodies have none; the object's scale stays in the matrix and ends up in the
    // shape's vertices or radius.
    toBody_ =
        Affine2::TRS(framePosition, frameDegrees, {1.0f, 1.0f}).Inverse() * transform()->localToWorldMatrix();

    int layer = gameObject()->layer;
    if (layer < 0 || layer >= PhysicsWorld::kLayerCount) {
        if (!hasWarnedLayer_) {
            hasWarnedLayer_ = true;
            Warn("object layer is outside 0..31; using 0");
        }
        layer = 0;
    }
    appliedLayer_ = layer;  // the contact filter reads it while fixtures are made

    b2FixtureDef def;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = EffectiveDensity();
    def.isSensor = isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // AddShape depends on these two pointers, which are set just for the duration of BuildShapes;
    // the definition is a local and must not be kept.
    buildBody_ = body;
    buildDef_ = &def;
    BuildShapes(toBody_);
    buildBody_ = nullptr;
    buildDef_ = nullptr;

    // SyncToBox2D measures later edits against these copies. A field that shapes the fixtures but
    // is not recorded here or in RememberShapeSettings would go unnoticed when changed.
    appliedTrigger_ = isTrigger;
    appliedOffset_ = offset;
    appliedFriction_ = friction;
    appliedBounciness_ = bounciness;
    appliedDensity_ = density;
    appliedFilterVersion_ = world_->filterVersion_;
    RememberShapeSettings();
    if (staticBody_ != nullptr) {
        world_->AddStaticShapes(this);
    } else if (!fixtures_.empty()) {
        world_->CountMoving(this, appliedLayer_);
    }
    if (attached_ != nullptr) attached_->ApplyMass();
    // Fields set right after the build still reach queries before the next step.
    world_->QueueSync(this);
}

// CreateFixture clones the shape, so callers may pass a local one. Calls outside a build are
// ignored.
void Collider2D::AddShape(const b2Shape& shape) {
    if (buildBody_ == nullptr || buildDef_ == nullptr) return;
    buildDef_->shape = &shape;
    fixtures_.push_back(buildBody_->CreateFixture(buildDef_));
    buildDef_->shape = nullptr;
}

float Collider2D::EffectiveDensity() const {
    // A carried body's weight is put on its carrier whole, where it was picked up.
    return attached_ != nullptr && attached_->isCarried() ? 0.0f : density;
}

// Fixtures are destroyed before the static body because destroying a body frees its fixtures too,
// which would leave the stored pointers dangling.
void Collider2D::Teardown() {
    if (world_ == nullptr) return;
    world_->RemoveStaticShapes(this);
    world_->CountMoving(this, -1);
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
    if (staticBody_ != nullptr) {
        world_->world_->DestroyBody(staticBody_);
        staticBody_ = nullptr;
    }
    // attached_ stays: exits for this collider still reach its body's object.
    if (attached_ != nullptr && attached_->body_ != nullptr) attached_->ApplyMass();
}

// Drops the fixtures and forgets the rigidbody without recomputing its mass. A collider that is
// still wanted is queued, and the next sync builds it on whatever FindAttachTarget then returns.
void Collider2D::DetachFromBody() {
    if (world_ != nullptr) world_->CountMoving(this, -1);
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
    attached_ = nullptr;
    if (isWanted_) {
        isRebuildPending_ = true;
        if (world_ != nullptr) world_->QueueSync(this);
    }
}

void Collider2D::OnTransformChanged() {
    // Pose write-back moves whole subtrees with their body; only other moves matter.
    if (world_ == nullptr || world_->transformWriteDepth_ > 0) return;
    isPlacementDirty_ = true;
    world_->QueueSync(this);
}

// Applies pending edits at the lowest cost that works. A changed trigger flag, offset, shape
// setting, attachment or placement relative to the body needs new fixtures; layer, material and
// density are patched onto the existing ones.
void Collider2D::SyncToBox2D() {
    if (!isWanted_ || world_ == nullptr) return;
    bool rebuild = isRebuildPending_ || isTrigger != appliedTrigger_ || !(offset == appliedOffset_) ||
                   HaveShapeSettingsChanged();
    if (!rebuild && isPlacementDirty_) {
        isPlacementDirty_ = false;
        Rigidbody2D* target = FindAttachTarget();
        Rigidbody2D* desired = target != nullptr && target->EnsureBody() != nullptr ? target : nullptr;
        Rigidbody2D* current = staticBody_ != nullptr ? nullptr : attached_;
        if (desired != current) {
            rebuild = true;
        } else {
            Vector2 framePosition;
            float frameDegrees = 0.0f;
            if (desired != nullptr) {
                Rigidbody2D* host = desired->Host();
                if (host->isTeleportPending_) host->ApplyPendingTeleport();
                if (host->body_ == nullptr) return;
                framePosition = FromB2(host->body_->GetPosition());
                frameDegrees = host->body_->GetAngle() * Mathf::Rad2Deg;
            } else {
                framePosition = transform()->position().xy();
                frameDegrees = transform()->rotation();
            }
            const Affine2 toBody = Affine2::TRS(framePosition, frameDegrees, {1.0f, 1.0f}).Inverse() *
                                   transform()->localToWorldMatrix();
            // Shape vertices are fixed in the body's frame, so moving a child relative to its
            // rigidbody needs a rebuild. A static collider moved from (0, 0) to (5, 0) keeps the
            // same mapping and just has its body repositioned.
            if (!NearlyEqual(toBody, toBody_)) {
                rebuild = true;
            } else if (staticBody_ != nullptr) {
                const b2Vec2 p = ToB2(framePosition);
                const float angle = frameDegrees * Mathf::Deg2Rad;
                const b2Vec2& now = staticBody_->GetPosition();
                if (now.x != p.x || now.y != p.y || staticBody_->GetAngle() != angle) {
                    staticBody_->SetTransform(p, angle);
                    world_->RemoveStaticShapes(this);
                    world_->AddStaticShapes(this);
                }
            }
        }
    }
    if (rebuild) {
        // Ends from the old fixtures wait for the step, where the new fixtures' begins
        // cancel them out: a pair that keeps touching sees no exit and enter.
        Teardown();
        Build();
        return;
    }

    int layer = gameObject()->layer;
    if (layer < 0 || layer >= PhysicsWorld::kLayerCount) layer = 0;
    if (layer != appliedLayer_ || appliedFilterVersion_ != world_->filterVersion_) {
        // Stored before Refilter because the contact filter reads the applied layer. The filter
        // version catches changes made in the world while this object's own layer stayed the same.
        appliedLayer_ = layer;
        appliedFilterVersion_ = world_->filterVersion_;
        if (movingLayer_ >= 0) world_->CountMoving(this, layer);
        for (b2Fixture* f : fixtures_) f->Refilter();
    }
    const bool frictionChanged = friction != appliedFriction_;
    const bool bouncinessChanged = bounciness != appliedBounciness_;
    if (frictionChanged || bouncinessChanged) {
        appliedFriction_ = friction;
        appliedBounciness_ = bounciness;
        for (b2Fixture* f : fixtures_) {
            f->SetFriction(friction);
            f->SetRestitution(bounciness);
        }
        // Contacts mix the two materials when made; refresh those already made.
        if (b2Body* host = hostBody()) {
            for (b2ContactEdge* e = host->GetContactList(); e != nullptr; e = e->next) {
                b2Contact* c = e->contact;
                if (ColliderOf(c->GetFixtureA()) != this && ColliderOf(c->GetFixtureB()) != this) continue;
                c->ResetFriction();
                c->ResetRestitution();
            }
        }
    }
    if (density != appliedDensity_) {
        appliedDensity_ = density;
        // SetDensity alone does not update a body's mass, hence the ApplyMass call after it.
        for (b2Fixture* f : fixtures_) f->SetDensity(EffectiveDensity());
        if (attached_ != nullptr && staticBody_ == nullptr) attached_->ApplyMass();
    }
}

// Returns false and leaves `out` untouched when the points cannot form a usable polygon. The
// outline is cleaned in a scratch member whose contents are overwritten on each call.
bool Collider2D::MakePolygon(const Vector2* points, size_t count, float radius, b2PolygonShape& out) {
    // Box2D welds closer points itself and would fall back to a unit box on what is left.
    ShapeGeometry::Outline& hull = polygonScratch_;
    hull.assign(points, points + count);
    ShapeGeometry::Weld(hull, b2_linearSlop, true);
    ShapeGeometry::RemoveCollinear(hull);
    // Counted after the cleanup, since merged or collinear points may leave fewer than three
    // corners.
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    // The area is signed by winding, so its absolute value is what tells a sliver from a real
    // shape.
    if (std::fabs(ShapeGeometry::SignedArea(hull)) < 1e-7f) return false;
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) vertices[i] = ToB2(hull[i]);
    out.Set(vertices, static_cast<int32>(hull.size()));
    out.m_radius = radius;
    return true;
}

// Joins the boxes of all fixtures and their child shapes: spans 0..1 and 2..3 on x give 0..3. With
// no fixtures the result is a zero-size box at the object's position.
Bounds2D Collider2D::bounds() const {
    bool any = false;
    b2AABB box;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB a;
            shape->ComputeAABB(&a, xf, child);
            if (any) {
                box.Combine(a);
            } else {
                box = a;
                any = true;
            }
        }
    }
    if (!any) {
        const Vector2 p = transform()->position().xy();
        return {p, p};
    }
    return {FromB2(box.lowerBound), FromB2(box.upperBound)};
}

// Box2D's polygon test ignores the radius around the edges, so a point within a box's rounded
// border alone does not count.
bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    const b2Vec2 p = ToB2(worldPoint);
    for (const b2Fixture* f : fixtures_) {
        if (f->TestPoint(p)) return true;
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    const b2Body* host = hostBody();
    if (host == nullptr) return false;
    for (const b2ContactEdge* e = host->GetContactList(); e != nullptr; e = e->next) {
        const b2Contact* c = e->contact;
        // Box2D keeps a contact as soon as the broad-phase boxes overlap, so its existence does
        // not prove that the shapes touch.
        if (!c->IsTouching()) continue;
        const Collider2D* a = ColliderOf(c->GetFixtureA());
        const Collider2D* b = ColliderOf(c->GetFixtureB());
        // Box2D decides which fixture is A and which is B, so both orders are checked. Trigger
        // contacts count here.
        if ((a == this && b == &other) || (a == &other && b == this)) return true;
    }
    return false;
}

// Bit n of the mask stands for layer n, so mask 5 accepts layers 0 and 2.
bool Collider2D::IsTouchingLayers(uint32_t layerMask, bool includeTriggers) const {
    const b2Body* host = hostBody();
    if (host == nullptr) return false;
    for (const b2ContactEdge* e = host->GetContactList(); e != nullptr; e = e->next) {
        const b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        const b2Fixture* fa = c->GetFixtureA();
        const b2Fixture* fb = c->GetFixtureB();
        if (!includeTriggers && (fa->IsSensor() || fb->IsSensor())) continue;
        // Stays null when the contact belongs to another collider on the same body, and that
        // contact is then skipped.
        const Collider2D* other = nullptr;
        if (ColliderOf(fa) == this) {
            other = ColliderOf(fb);
        } else if (ColliderOf(fb) == this) {
            other = ColliderOf(fa);
        }
        if (other != nullptr && ((layerMask >> other->layer()) & 1u) != 0) return true;
    }
    return false;
}

}  // namespace engine
