/*
 * Ties a component to a Box2D body that is made on first need and kept in step with a Transform in
 * both directions. Moves made on the Transform are marked pending and pushed to the body by
 * SyncToBox2D, while simulated poses come back through WriteBackPose. Writes made here are flagged
 * on the world, so that OnTransformChanged can tell them from moves made by hand. A body may also
 * be carried by another: its colliders and weight then go to the carrier, its own body is
 * disabled, and its pose, velocity and forces are worked out through the carrier.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Box2DMath.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

void Wake(b2Body* body) {
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

Rigidbody2D::Rigidbody2D() : watch_(*this) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_ != nullptr) {
        // Whatever is left goes quietly: the object is being freed.
        PhysicsWorld* world = world_;
        // A depth rather than a flag, so that a muted release inside another does not end the
        // outer one's muting early.
        ++world->muteDepth_;
        ReleaseBody();
        --world->muteDepth_;
    }
    watch_.Detach();
}

// Finds the world once and keeps it. After release it refuses to look again, so a late call cannot
// tie a destroyed component to the world. The warning flag is shared with EnsureBody, so a
// component complains once at most about either problem.
bool Rigidbody2D::FindWorld() {
    if (world_ != nullptr) return true;
    if (isReleased_) return false;
    world_ = scene().GetSystem<PhysicsWorld>();
    if (world_ == nullptr) {
        if (!hasWarned_) {
            hasWarned_ = true;
            Log::Warning("Rigidbody2D on '" + name() + "': the scene has no PhysicsWorld");
        }
        return false;
    }
    world_->Adopt(scene());
    return true;
}

// Returns the body, making it if need be. It gives null after release, without a world, for a
// second Rigidbody2D on one object, and while Box2D is locked in a step, when it cannot create
// bodies. Callers must handle null; a later call simply tries again.
b2Body* Rigidbody2D::EnsureBody() {
    if (body_ != nullptr) return body_;
    if (isReleased_ || !FindWorld()) return nullptr;
    if (gameObject()->GetComponent<Rigidbody2D>() != this) {
        if (!hasWarned_) {
            hasWarned_ = true;
            Log::Warning("Rigidbody2D on '" + name() +
                         "': the object already has one; this one does nothing");
        }
        return nullptr;
    }
    b2World& w = *world_->world_;
    if (w.IsLocked()) return nullptr;
    Transform& t = *transform();
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = ToB2(t.position().xy());
    def.angle = t.rotation() * Mathf::Deg2Rad;
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.gravityScale = gravityScale;
    def.fixedRotation = freezeRotation;
    def.bullet = isBullet;
    def.allowSleep = canSleep;
    def.enabled = false;  // joins the simulation in OnEnable
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.CreateBody(&def);
    // Records what the definition above already holds, so the first SyncSettings finds no
    // difference and makes no calls.
    applied_ = {gravityScale, linearDamping, angularDamping, freezeRotation, isBullet, canSleep};
    // The body was just created at the transform's present pose, so no earlier move is left to
    // apply.
    isTeleportPending_ = false;
    if (!isRegistered_) {
        world_->RegisterBody(this);
        isRegistered_ = true;
    }
    world_->QueueSync(this);
    if (!watch_.Attach(t)) {
        Log::Warning("Rigidbody2D on '" + name() +
                     "': its transform's listener is taken; moves will not teleport it");
    }
    ApplyInterpolation();
    ApplyMass();
    return body_;
}

void Rigidbody2D::Awake() {
    if (EnsureBody() != nullptr) ClaimColliders();
}

void Rigidbody2D::OnEnable() {
    EnsureBody();
    UpdateSimulation();
}

void Rigidbody2D::OnDisable() { UpdateSimulation(); }

void Rigidbody2D::OnDestroy() { ReleaseBody(); }

void Rigidbody2D::ClaimColliders() {
    // Colliders below that were built before this body (on a static body or a body higher
    // up) move onto it.
    std::vector<Collider2D*>& colliders = world_->colliders_;
    // Walked by index with the size read afresh, because Teardown and Build run inside the loop
    // and a change to the list would invalidate iterators.
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        if (!c->isWanted_ || (c->attached_ == this && c->staticBody_ == nullptr)) continue;
        if (!c->transform()->IsChildOf(transform())) continue;
        // Being below this object is not enough: a collider under a nested body has that body as
        // its target and must stay there.
        if (c->FindAttachTarget() != this) continue;
        c->Teardown();
        c->Build();
    }
}

// Brings the Box2D enabled flag in line with everything that decides it: the simulated wish, the
// component's active state, release and carrying. Callers change their own part of that state
// first and then call this; if the result is the same, nothing happens.
void Rigidbody2D::UpdateSimulation() {
    if (body_ == nullptr || world_ == nullptr) return;
    // A carried body is simulated as part of its carrier.
    const bool should = isSimulatedWanted_ && isActiveAndEnabled() && !isReleased_ && carrier_ == nullptr;
    if (should == body_->IsEnabled()) return;
    if (world_->world_->IsLocked()) return;
    if (should) {
        SyncSettings();  // fields set while it was out were not applied then
        // The move is applied while the body is still disabled, so its fixtures enter the
        // simulation at the new place and make no contacts at the old one.
        if (isTeleportPending_) ApplyPendingTeleport();
        body_->SetEnabled(true);
        world_->OnBodyReturned(this);
    } else {
        world_->OnBodyLeaving(this);
        // Copied to a local so that the lambda holds the Box2D body itself and does not reach
        // through this component.
        b2Body* body = body_;
        // Exits are called back inside; this component may be gone afterwards.
        world_->RunRemoval([body] { body->SetEnabled(false); });
    }
}

// Runs once, though both OnDestroy and the destructor lead here. The flag is set before anything
// else, so callbacks raised further down cannot make a new body or enable this one again. Carried
// bodies are let go while body_ still exists, because they take their pose and velocity from it.
void Rigidbody2D::ReleaseBody() {
    if (isReleased_) return;
    isReleased_ = true;
    if (world_ == nullptr) world_ = scene().GetSystem<PhysicsWorld>();
    if (world_ == nullptr) return;
    PhysicsWorld* world = world_;
    // What it carries comes down before its body goes; what carries it drops its weight.
    LetGoOfAll();
    if (carrier_ != nullptr) {
        Rigidbody2D* carrier = carrier_;
        carrier_ = nullptr;
        auto it = std::find(carrier->carried_.begin(), carrier->carried_.end(), this);
        if (it != carrier->carried_.end()) carrier->carried_.erase(it);
        carrier->ApplyMass();
    }
    world->OnBodyDestroyed(this);
    if (isRegistered_) {
        world->UnregisterBody(this);
        isRegistered_ = false;
    }
    if (body_ != nullptr) {
        b2Body* body = body_;
        // Cleared before the destruction, so that code called back from it sees no body instead of
        // one half destroyed.
        body_ = nullptr;
        world->RunRemoval([world, body] { world->world_->DestroyBody(body); });
    }
}

void Rigidbody2D::ApplyInterpolation() { transform()->SetInterpolated(bodyType_ != RigidbodyType2D::Static); }

void Rigidbody2D::ApplyMass() {
    if (carrier_ != nullptr) {
        carrier_->ApplyMass();
        return;
    }
    if (body_ == nullptr) return;
    // Starts again from what the fixtures give, so repeated calls do not pile the overrides and
    // carried weights on top of earlier results.
    body_->ResetMassData();
    const bool isOwnAuto = useAutoMass_ && useAutoInertia_;
    if ((isOwnAuto && carried_.empty()) || body_->GetType() != b2_dynamicBody) return;
    b2MassData data;
    body_->GetMassData(&data);
    if (!isOwnAuto) {
        // Box2D keeps inertia about the body origin; scale the part about the centre of mass.
        const float centre = b2Dot(data.center, data.center);
        // With fixture mass 2, centre (1, 0) and I = 5, the central part is 5 - 2 * 1 = 3. Setting
        // the mass to 4 doubles it to 6, and moving back to the origin gives 6 + 4 * 1 = 10.
        float centralInertia = data.I - data.mass * centre;
        if (!useAutoMass_) {
            centralInertia *= data.mass > 0.0f ? mass_ / data.mass : 0.0f;
            data.mass = mass_;
        }
        if (!useAutoInertia_) centralInertia = inertia_;
        data.I = centralInertia + data.mass * centre;
    }
    // Each carried body weighs in at its place, as a welded part would.
    for (const Rigidbody2D* c : carried_) {
        // Static and kinematic bodies are carried with mass 0 and add nothing. Skipping them also
        // keeps total above zero for the divisions below.
        if (!(c->carriedMass_ > 0.0f)) continue;
        const b2Vec2 at = ToB2(c->CarriedCentreOnHost());
        const float total = data.mass + c->carriedMass_;
        data.I += c->carriedInertia_ + c->carriedMass_ * b2Dot(at, at);
        // A mean weighted by mass: 3 kg at the origin and 1 kg at (4, 0) give a centre of (1, 0).
        // The inertia above grows by 1 * 16 plus the carried body's own. data.mass must be updated
        // last, since this line still needs the old value.
        data.center = (data.mass / total) * data.center + (c->carriedMass_ / total) * at;
        data.mass = total;
    }
    body_->SetMassData(&data);
}

// Pushes the public fields to Box2D by comparing them with the values last applied, so unchanged
// ones cost no call. Gravity also wakes the body, since one asleep would not react to the new
// scale.
void Rigidbody2D::SyncSettings() {
    if (body_ == nullptr) return;
    if (gravityScale != applied_.gravityScale) {
        applied_.gravityScale = gravityScale;
        body_->SetGravityScale(gravityScale);
        Wake(body_);
    }
    if (linearDamping != applied_.linearDamping) {
        applied_.linearDamping = linearDamping;
        body_->SetLinearDamping(linearDamping);
    }
    if (angularDamping != applied_.angularDamping) {
        applied_.angularDamping = angularDamping;
        body_->SetAngularDamping(angularDamping);
    }
    if (freezeRotation != applied_.freezeRotation) {
        applied_.freezeRotation = freezeRotation;
        body_->SetFixedRotation(freezeRotation);
        if (freezeRotation) body_->SetAngularVelocity(0.0f);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures, which drops a set
        // mass, a set inertia and carried weights; they have to be put back.
        ApplyMass();
    }
    if (isBullet != applied_.isBullet) {
        applied_.isBullet = isBullet;
        body_->SetBullet(isBullet);
    }
    if (canSleep != applied_.canSleep) {
        applied_.canSleep = canSleep;
        body_->SetSleepingAllowed(canSleep);
    }
}

void Rigidbody2D::SyncToBox2D() {
    if (body_ == nullptr) return;
    SyncSettings();
    if (carrier_ != nullptr) {
        if (isCarryPlaceStale_) RefreshCarryPlace();
        return;
    }
    if (isTeleportPending_) ApplyPendingTeleport();
}

void Rigidbody2D::ApplyPendingTeleport() {
    isTeleportPending_ = false;
    if (body_ == nullptr) return;
    const Transform& t = *transform();
    const b2Vec2 target = ToB2(t.position().xy());
    const float current = body_->GetAngle();
    // The nearest equivalent angle: a child transform's rotation comes back wrapped, and a
    // whole turn added here would wind up any hinge limits.
    const float delta = Mathf::DeltaAngle(current * Mathf::Rad2Deg, t.rotation());
    // With the body at 350 degrees and the transform at 10, the difference is +20 and the body
    // goes to 370, not back to 10. A zero difference keeps the current angle exactly, so the test
    // below can see that nothing moved.
    const float angle = delta == 0.0f ? current : current + delta * Mathf::Deg2Rad;
    const b2Vec2& now = body_->GetPosition();
    if (now.x == target.x && now.y == target.y && angle == current) return;
    body_->SetTransform(target, angle);
    Wake(body_);
    WriteCarried();
}

// Copies the simulated pose to the transform; body_ must exist. The depth and writingBody_ are set
// around the write because it triggers OnTransformChanged here and on bodies further down. The
// previous writer is put back afterwards, so nested writes still name the right one.
void Rigidbody2D::WriteTransform() {
    Transform& t = *transform();
    Vector2 p = FromB2(body_->GetPosition());
    float radians = body_->GetAngle();
    if (carrier_ != nullptr) CarriedPose(p, radians);
    const float z = t.parent() == nullptr ? t.localPosition().z : 0.0f;  // a child keeps its own z anyway
    const Rigidbody2D* previous = world_->writingBody_;
    world_->writingBody_ = this;
    ++world_->transformWriteDepth_;
    t.SetPositionAndRotation(Vector3{p.x, p.y, z}, radians * Mathf::Rad2Deg);
    --world_->transformWriteDepth_;
    world_->writingBody_ = previous;
}

void Rigidbody2D::WriteCarried() {
    for (size_t i = 0; i < carried_.size(); ++i) {
        Rigidbody2D* c = carried_[i];
        // One moved by hand since is carried from where it was moved to.
        if (c->isCarryPlaceStale_) c->RefreshCarryPlace();
        if (c->body_ != nullptr) c->WriteTransform();
    }
}

void Rigidbody2D::WriteBackPose() {
    if (body_ == nullptr) {
        isFollowPending_ = false;
        return;
    }
    const Rigidbody2D& host = *Host();
    const b2Body* simulated = host.body_;
    // A body that fell asleep during the step still moved in it, so having been awake before the
    // step counts too; otherwise its last bit of motion would never reach the transform.
    const bool moved = simulated != nullptr && simulated->IsEnabled() &&
                       simulated->GetType() != b2_staticBody &&
                       (host.wasAwakeBeforeStep_ || simulated->IsAwake());
    // A resting body still needs a write when a body above it has dragged its transform along.
    if (!moved && !isFollowPending_) return;
    isFollowPending_ = false;
    WriteTransform();
}

// --- carrying ---------------------------------------------------------------------------

void Rigidbody2D::CarriedPose(Vector2& position, float& radians) const {
    const b2Body* host = carrier_->body_;
    if (host == nullptr) {
        position = transform()->position().xy();
        radians = transform()->rotation() * Mathf::Deg2Rad;
        return;
    }
    // The place on the carrier is turned and shifted by the carrier's pose: with the carrier at
    // (10, 0) turned 90 degrees, a place of (2, 0) comes out at (10, 2).
    const b2Transform& xf = host->GetTransform();
    position = FromB2(b2Mul(xf, ToB2(carryPosition_)));
    radians = host->GetAngle() + carryRadians_;
}

// The carried centre of mass in the carrier's own frame, which is the frame Box2D's mass data
// uses; the carrier's world pose plays no part.
Vector2 Rigidbody2D::CarriedCentreOnHost() const {
    return carryPosition_ + Rotate(carriedCentre_, carryRadians_);
}

void Rigidbody2D::RefreshCarryPlace() {
    isCarryPlaceStale_ = false;
    if (carrier_ == nullptr) return;
    // Both transforms hold the truth here: a moved carrier's body catches up with its
    // transform before the next step, and a carried body is placed by its transform.
    const Transform& own = *transform();
    const Transform& host = *carrier_->transform();
    const float hostDegrees = host.rotation();
    // The inverse of CarriedPose: the world offset is turned back by the carrier's angle, so (10,
    // 2) seen from a carrier at (10, 0) turned 90 degrees is (2, 0).
    const Vector2 position =
        Rotate(own.position().xy() - host.position().xy(), -hostDegrees * Mathf::Deg2Rad);
    const float radians = Mathf::DeltaAngle(hostDegrees, own.rotation()) * Mathf::Deg2Rad;
    // Unchanged places return early, because a new place shifts the carrier's centre of mass and
    // forces its mass to be worked out again.
    if (position == carryPosition_ && radians == carryRadians_) return;
    carryPosition_ = position;
    carryRadians_ = radians;
    carrier_->ApplyMass();
}

void Rigidbody2D::MoveCollidersToHost() {
    // Fixtures go where the body is simulated now. Pairs touching before and after carry
    // over without an exit and an enter, as on any rebuild.
    std::vector<Collider2D*>& colliders = world_->colliders_;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        // Colliders held by a static body, or no longer wanted, are left alone; the rest are
        // rebuilt so that Build picks the body to use now. carrier_ must therefore be set or
        // cleared before this is called.
        if (c->attached_ != this || c->staticBody_ != nullptr || !c->isWanted_) continue;
        c->Teardown();
        c->Build();
    }
}

void Rigidbody2D::SetCarrier(Rigidbody2D* carrier) {
    // A carrier that is itself carried is replaced by its host. Together with refusing a body that
    // carries others, this keeps carrying one level deep. It also means that a body carried by
    // this one resolves to this, and is refused below.
    if (carrier != nullptr) carrier = carrier->Host();
    if (carrier == carrier_) return;
    if (carrier == this) {
        Log::Warning("Rigidbody2D on '" + name() + "': a body cannot carry itself");
        return;
    }
    if (carrier != nullptr && !carried_.empty()) {
        Log::Warning("Rigidbody2D on '" + name() + "': carries other bodies, so it cannot be carried");
        return;
    }
    if (EnsureBody() == nullptr || world_->world_->IsLocked()) return;
    if (carrier != nullptr && (carrier->EnsureBody() == nullptr || carrier->world_ != world_)) return;
    if (carrier_ != nullptr) LetGo();
    if (carrier != nullptr) PickUp(carrier);
}

void Rigidbody2D::PickUp(Rigidbody2D* carrier) {
    // Its weight as it stands, taken while its own fixtures still give it.
    b2MassData data;
    body_->GetMassData(&data);
    const bool isDynamic = body_->GetType() == b2_dynamicBody;
    carriedMass_ = isDynamic ? data.mass : 0.0f;
    carriedCentre_ = FromB2(data.center);
    // Box2D gives inertia about the body origin; taking off mass times squared distance leaves the
    // part about the centre of mass. Rounding could push that slightly below zero, hence the
    // floor.
    carriedInertia_ = isDynamic ? std::max(0.0f, data.I - data.mass * b2Dot(data.center, data.center)) : 0.0f;
    isTeleportPending_ = false;
    carrier_ = carrier;
    carrier->carried_.push_back(this);
    // Needs carrier_ to be set already. It may weigh the carrier too early, while the fixtures are
    // still on this body, so ApplyMass is called again once they have moved and this body is
    // disabled.
    RefreshCarryPlace();
    MoveCollidersToHost();
    UpdateSimulation();
    carrier->ApplyMass();
    // Hinges to other bodies now hold on to the carrier.
    world_->OnBodyReturned(this);
}

void Rigidbody2D::LetGo() {
    Rigidbody2D* carrier = carrier_;
    // A move made by hand since the last sync is taken in first, or the body would be released
    // from its former place.
    if (isCarryPlaceStale_) RefreshCarryPlace();
    Vector2 position;
    float radians = 0.0f;
    CarriedPose(position, radians);
    b2Vec2 velocity(0.0f, 0.0f);
    float spin = 0.0f;
    if (const b2Body* host = carrier->body_) {
        // Box2D's linear velocity is that of the centre of mass, so the carrier's motion is
        // sampled there and not at the body's origin. On a spinning carrier the two differ.
        const Vector2 centre = position + Rotate(carriedCentre_, radians);
        velocity = host->GetLinearVelocityFromWorldPoint(ToB2(centre));
        spin = host->GetAngularVelocity();
    }
    // Hinges made through the carrier go; they are made again on this body's own.
    world_->OnBodyLeaving(this);
    auto it = std::find(carrier->carried_.begin(), carrier->carried_.end(), this);
    if (it != carrier->carried_.end()) carrier->carried_.erase(it);
    carrier_ = nullptr;
    isCarryPlaceStale_ = false;
    isTeleportPending_ = false;
    // The pose and velocities were read through the carrier above; now that carrier_ is cleared,
    // they are given to this body before its fixtures come back and it is enabled.
    body_->SetTransform(ToB2(position), radians);
    body_->SetLinearVelocity(velocity);
    body_->SetAngularVelocity(freezeRotation ? 0.0f : spin);
    MoveCollidersToHost();
    WriteTransform();
    UpdateSimulation();
    if (body_->IsEnabled()) Wake(body_);
    carrier->ApplyMass();
}

void Rigidbody2D::LetGoOfAll() {
    while (!carried_.empty()) carried_.back()->SetCarrier(nullptr);
}

// Sorts a change by who made it. The body's own write is ignored, a write by another body means
// this one was dragged along, and with no write under way the move came from outside and counts as
// a teleport.
void Rigidbody2D::OnTransformChanged() {
    if (world_ == nullptr || body_ == nullptr) return;
    if (carrier_ != nullptr) {
        // Written along with a body above it, it is posed again from its carrier; moved
        // by hand, it is carried at its new place.
        if (world_->transformWriteDepth_ > 0) {
            if (world_->writingBody_ != this) isFollowPending_ = true;
            return;
        }
        isCarryPlaceStale_ = true;
        world_->QueueSync(this);
        return;
    }
    if (world_->transformWriteDepth_ > 0) {
        if (world_->writingBody_ == this) return;
        // A body above was written and dragged this transform along: write this body's own
        // pose back over it, or, if out of the simulation, follow when it returns.
        if (body_->IsEnabled()) {
            isFollowPending_ = true;
        } else {
            isTeleportPending_ = true;
            world_->QueueSync(this);
        }
        return;
    }
    isTeleportPending_ = true;
    world_->QueueSync(this);
    world_->isDepthCheckDue_ = true;
}

// Counts the ancestors: 0 for a root object, 2 for a child of a child.
int Rigidbody2D::HierarchyDepth() const {
    int depth = 0;
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) ++depth;
    return depth;
}

// --- public API -----------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (body_ == nullptr) return;
    if (body_->GetType() == ToB2(type)) return;
    if (world_->world_->IsLocked()) return;
    body_->SetType(ToB2(type));
    // SetType recomputes the mass from the fixtures, so set values and carried weights must be
    // applied again.
    ApplyMass();
    ApplyInterpolation();
    Wake(body_);
}

void Rigidbody2D::SetSimulated(bool on) {
    isSimulatedWanted_ = on;
    UpdateSimulation();
}

bool Rigidbody2D::isSimulating() const {
    const b2Body* simulated = HostBody();
    return body_ != nullptr && simulated != nullptr && simulated->IsEnabled();
}

float Rigidbody2D::mass() const {
    if (carrier_ != nullptr) return carriedMass_;
    if (body_ != nullptr) return body_->GetMass();
    // Without a body there are no fixtures to weigh, so an automatic mass reads as 0 until one
    // exists.
    return useAutoMass_ ? 0.0f : mass_;
}

void Rigidbody2D::SetMass(float kilograms) {
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(kilograms > 0.0f)) {
        Log::Warning("Rigidbody2D on '" + name() + "': mass must be positive, got " +
                     std::to_string(kilograms));
        return;
    }
    useAutoMass_ = false;
    mass_ = kilograms;
    ApplyMass();
}

void Rigidbody2D::UseAutoMass() {
    useAutoMass_ = true;
    ApplyMass();
}

void Rigidbody2D::SetInertia(float inertia) {
    if (!(inertia > 0.0f)) {
        Log::Warning("Rigidbody2D on '" + name() + "': inertia must be positive, got " +
                     std::to_string(inertia));
        return;
    }
    useAutoInertia_ = false;
    inertia_ = inertia;
    ApplyMass();
}

void Rigidbody2D::UseAutoInertia() {
    useAutoInertia_ = true;
    ApplyMass();
}

float Rigidbody2D::inertia() const {
    if (carrier_ != nullptr) return carriedInertia_;
    if (body_ == nullptr) return 0.0f;
    const b2Vec2& c = body_->GetLocalCenter();
    // Box2D reports inertia about the body origin; this takes it back to the centre of mass, the
    // same basis SetInertia uses, so a value set there reads back the same.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (carrier_ != nullptr && body_ != nullptr) {
        Vector2 position;
        float radians = 0.0f;
        CarriedPose(position, radians);
        return position + Rotate(carriedCentre_, radians);
    }
    return body_ != nullptr ? FromB2(body_->GetWorldCenter()) : transform()->position().xy();
}

Vector2 Rigidbody2D::velocity() const {
    // Includes the carrier's spin: on a carrier turning in place at 2 radians per second, a body
    // whose centre lies 3 units to the right of the pivot moves at (0, 6).
    if (carrier_ != nullptr) return carrier_->GetPointVelocity(worldCenterOfMass());
    return body_ != nullptr ? FromB2(body_->GetLinearVelocity()) : Vector2{};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (EnsureBody() == nullptr || carrier_ != nullptr) return;
    SyncSettings();
    body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    if (carrier_ != nullptr) return carrier_->angularVelocity();
    return body_ != nullptr ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (EnsureBody() == nullptr || carrier_ != nullptr) return;
    // Must come first: if freezeRotation was just cleared, applying that makes Box2D zero the
    // spin, which would wipe out the value set below.
    SyncSettings();
    // Box2D would still turn a fixed-rotation body that is given a spin.
    body_->SetAngularVelocity(freezeRotation ? 0.0f : degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    if (carrier_ != nullptr) return carrier_->GetPointVelocity(worldPoint);
    return body_ != nullptr ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : Vector2{};
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (EnsureBody() == nullptr) return;
    if (carrier_ != nullptr) {
        // Pushed where it sits on its carrier.
        carrier_->AddForceAtPosition(force, worldCenterOfMass(), mode);
        return;
    }
    SyncSettings();
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body_->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (EnsureBody() == nullptr) return;
    if (carrier_ != nullptr) {
        carrier_->AddForceAtPosition(force, worldPoint, mode);
        return;
    }
    SyncSettings();
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (EnsureBody() == nullptr) return;
    if (carrier_ != nullptr) {
        carrier_->AddTorque(torque, mode);
        return;
    }
    SyncSettings();
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
    } else {
        body_->ApplyTorque(torque, true);
    }
}

Vector2 Rigidbody2D::position() const {
    if (carrier_ != nullptr && body_ != nullptr) {
        Vector2 position;
        float radians = 0.0f;
        CarriedPose(position, radians);
        return position;
    }
    return body_ != nullptr ? FromB2(body_->GetPosition()) : transform()->position().xy();
}

float Rigidbody2D::rotation() const {
    if (carrier_ != nullptr && body_ != nullptr) {
        Vector2 position;
        float radians = 0.0f;
        CarriedPose(position, radians);
        return radians * Mathf::Rad2Deg;
    }
    return body_ != nullptr ? body_->GetAngle() * Mathf::Rad2Deg : transform()->rotation();
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (EnsureBody() == nullptr || carrier_ != nullptr || world_->world_->IsLocked()) return;
    SyncSettings();
    // A move made on the transform is taken in first; otherwise its rotation would be lost when
    // the body's old angle is kept below and written back.
    if (isTeleportPending_) ApplyPendingTeleport();
    // Comes before the equality test, so that setting the same position still wakes the body.
    Wake(body_);
    // Moving a body to where it is would still make Box2D re-sort its fixtures.
    const b2Vec2 to = ToB2(position);
    if (body_->GetPosition() == to) return;
    body_->SetTransform(to, body_->GetAngle());
    WriteTransform();
    WriteCarried();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (EnsureBody() == nullptr || carrier_ != nullptr || world_->world_->IsLocked()) return;
    SyncSettings();
    if (isTeleportPending_) ApplyPendingTeleport();
    Wake(body_);
    // Unlike a teleport, the angle is used as given and not brought to the nearest turn: a body at
    // 10 degrees that is set to 370 really goes to 370.
    const float radians = degrees * Mathf::Deg2Rad;
    if (body_->GetAngle() == radians) return;
    body_->SetTransform(body_->GetPosition(), radians);
    WriteTransform();
    WriteCarried();
}

bool Rigidbody2D::IsAwake() const {
    const b2Body* simulated = HostBody();
    return body_ != nullptr && simulated != nullptr && simulated->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (EnsureBody() == nullptr) return;
    // For a carried body this wakes the carrier, since that is the body being simulated.
    if (b2Body* simulated = HostBody()) Wake(simulated);
}

void Rigidbody2D::Sleep() {
    // Ignored while carried, because the carrier and everything else on it would have to sleep
    // too.
    if (body_ != nullptr && carrier_ == nullptr) body_->SetAwake(false);
}

// Goes through the contacts of the body that is simulated, which for a carried body is the
// carrier's, and keeps those made by this body's own colliders. Box2D also lists pairs whose
// bounds merely overlap, hence the IsTouching test.
bool Rigidbody2D::IsTouchingLayers(uint32_t layerMask, bool includeTriggers) const {
    const b2Body* simulated = HostBody();
    if (body_ == nullptr || simulated == nullptr) return false;
    for (const b2ContactEdge* e = simulated->GetContactList(); e != nullptr; e = e->next) {
        const b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        const b2Fixture* fa = c->GetFixtureA();
        const b2Fixture* fb = c->GetFixtureB();
        if (!includeTriggers && (fa->IsSensor() || fb->IsSensor())) continue;
        const bool isA = fa->GetBody() == simulated;
        // A carrier's own colliders touch for it, a carried body's for that body.
        const Collider2D* mine = ColliderOf(isA ? fa : fb);
        if (mine != nullptr && mine->attached_ != this) continue;
        const b2Fixture* other = isA ? fb : fa;
        const Collider2D* oc = ColliderOf(other);
        // Layer n is bit n of the mask, so a mask of 8 matches layer 3; the layer has to lie
        // between 0 and 31 for the shift to be valid.
        if (oc != nullptr && ((layerMask >> oc->layer()) & 1u) != 0) return true;
    }
    return false;
}

}  // namespace engine
