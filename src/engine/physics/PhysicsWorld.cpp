/*
 * Runs a Box2D world for the engine's bodies, colliders and hinges and turns its contacts into
 * component callbacks. FixedStep is the main path: changed fields are pushed in, Box2D steps while
 * contacts are recorded as events, poses are written back, and the events are folded into pair
 * records whose enters, exits and stays are then delivered. Events and batches name colliders and
 * pairs by index and generation, so an entry whose target has gone resolves to nothing. Queries
 * first sync what was queued, then walk Box2D's broad-phase or a separate tree of static shapes.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Box2DMath.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/ContactRecorder.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {

bool IsValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayerCount; }

// LayerToName returns a reference, so the answer for an invalid layer must be a string that
// outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

// Keeps the order of the remaining entries, which for bodies and colliders is the order of
// registration. A value that is not in the list is ignored.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : recorder_(std::make_unique<ContactRecorder>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      staticTree_(std::make_unique<b2DynamicTree>()) {
    world_->SetContactListener(recorder_.get());
    world_->SetContactFilter(recorder_.get());
    b2BodyDef ground;
    // A default body definition is static, at the origin and unrotated. Hinges with no connected
    // body are joined to this body, for which world points and local points are the same.
    groundBody_ = world_->CreateBody(&ground);
    layerNames_[0] = "Default";
    // Each layer starts out colliding with every layer, itself included.
    layerMasks_.fill(kAllLayers);
    // Sized for a full race so that steps do not allocate once it is under way.
    events_.reserve(512);
    pairs_.reserve(256);
    freePairs_.reserve(256);
    batch_.reserve(512);
    rayHits_.reserve(64);
    queuedBodies_.reserve(64);
    queuedColliders_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    // From here on Box2D has no way back into the recorder, whichever member is destroyed first.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    world_->SetGravity(ToB2(gravity));
    // Sleeping bodies would otherwise hang where they are.
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

Vector2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

// --- layers ---------------------------------------------------------------------------

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (!IsValidLayer(layer)) {
        Log::Warning("physics: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    // Layers nobody named hold empty strings, so an empty query is refused instead of matching the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (layerNames_[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
    return IsValidLayer(layer) ? layerNames_[static_cast<size_t>(layer)] : EmptyName();
}

uint32_t PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("physics: no layer is named '" + std::string(n) + "'");
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9. Unknown names add no bit, so a list of nothing else
        // yields 0, a mask that no collider passes.
        mask |= 1u << layer;
    }
    return mask;
}

uint32_t PhysicsWorld::GetMask(const std::vector<std::string>& names) const {
    uint32_t mask = 0;
    for (const std::string& n : names) mask |= GetMask({std::string_view(n)});
    return mask;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) {
        Log::Warning("physics: layer collision " + std::to_string(layerA) + "/" + std::to_string(layerB) +
                     " names a layer outside 0..31");
        return;
    }
    // Both rows are written, which keeps the matrix symmetric and lets GetLayerCollision be asked
    // in either order. When the two layers are the same, a and b are one row and the same bit is
    // simply written twice.
    auto& a = layerMasks_[static_cast<size_t>(layerA)];
    auto& b = layerMasks_[static_cast<size_t>(layerB)];
    const uint32_t oldA = a;
    const uint32_t oldB = b;
    if (collide) {
        a |= 1u << layerB;
        b |= 1u << layerA;
    } else {
        a &= ~(1u << layerB);
        b &= ~(1u << layerA);
    }
    // Colliders remember the version they last applied, so it moves only when a bit really
    // changed.
    if (a != oldA || b != oldB) ++filterVersion_;
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (!IsValidLayer(layerA) || !IsValidLayer(layerB)) return false;
    return ((layerMasks_[static_cast<size_t>(layerA)] >> layerB) & 1u) != 0;
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return IsValidLayer(layer) ? layerMasks_[static_cast<size_t>(layer)] : 0u;
}

// --- registration ---------------------------------------------------------------------

void PhysicsWorld::Adopt(Scene& scene) {
    // The first scene to arrive is kept and later ones are ignored. CallbacksMuted asks it whether
    // it is being torn down.
    if (scene_ == nullptr) scene_ = &scene;
}

void PhysicsWorld::RegisterBody(Rigidbody2D* body) {
    // Bodies and colliders draw serials from one growing counter. The sync queues, the write order
    // and the sides of a pair are all ordered by it, which keeps results independent of memory
    // addresses.
    body->serial_ = nextSerial_++;
    bodies_.push_back(body);
    isWriteOrderStale_ = true;
}

// The world's own lists let go of the raw pointer here. Erasing leaves the rest of writeOrder_ in
// order, so no new sort is asked for.
void PhysicsWorld::UnregisterBody(Rigidbody2D* body) {
    if (body->isSyncQueued_) {
        EraseValue(queuedBodies_, body);
        body->isSyncQueued_ = false;
    }
    EraseValue(bodies_, body);
    EraseValue(writeOrder_, body);
    if (writingBody_ == body) writingBody_ = nullptr;
}

// A freed slot is reused with the generation that UnregisterCollider raised. An old event naming
// slot 3, generation 4 therefore finds generation 5 there and resolves to nothing, not to the
// newcomer.
void PhysicsWorld::RegisterCollider(Collider2D* collider) {
    uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].collider = collider;
    collider->slot_ = slot;
    collider->generation_ = slots_[slot].generation;
    collider->serial_ = nextSerial_++;
    collider->pairIds_.reserve(8);  // a first touch mid-race must not allocate
    colliders_.push_back(collider);
}

void PhysicsWorld::UnregisterCollider(Collider2D* collider) {
    // Pairs are normally settled when the fixtures go; drop any left without calling back.
    while (!collider->pairIds_.empty()) FreePair(collider->pairIds_.back());
    ColliderSlot& slot = slots_[collider->slot_];
    if (slot.collider == collider) {
        slot.collider = nullptr;
        // Raised at once, so names given out for this collider stop matching even before the slot
        // is used again.
        ++slot.generation;
        freeSlots_.push_back(collider->slot_);
    }
    if (collider->isSyncQueued_) {
        EraseValue(queuedColliders_, collider);
        collider->isSyncQueued_ = false;
    }
    EraseValue(colliders_, collider);
}

void PhysicsWorld::RegisterHinge(HingeJoint2D* hinge) { hinges_.push_back(hinge); }

// Enters one box per fixture child, taken at the static body's present pose. Calling again
// replaces the collider's earlier entries, and a collider without a static body of its own just
// loses them.
void PhysicsWorld::AddStaticShapes(Collider2D* collider) {
    RemoveStaticShapes(collider);
    if (collider->staticBody_ == nullptr) return;
    size_t count = 0;
    for (const b2Fixture* f : collider->fixtures_)
        count += static_cast<size_t>(f->GetShape()->GetChildCount());
    // Sized before any proxy points into it.
    collider->staticProxies_.resize(count);
    const b2Transform& xf = collider->staticBody_->GetTransform();
    size_t k = 0;
    for (b2Fixture* f : collider->fixtures_) {
        // A chain has one child per edge, so an open line of five points brings four entries, each
        // with a box around its own edge.
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            StaticShapeProxy& proxy = collider->staticProxies_[k++];
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, child);
            proxy.fixture = f;
            proxy.child = child;
            // The tree keeps the address of this element as user data, so staticProxies_ must not
            // grow or be moved until RemoveStaticShapes has taken the entries out.
            proxy.id = staticTree_->CreateProxy(box, &proxy);
        }
    }
}

void PhysicsWorld::RemoveStaticShapes(Collider2D* collider) {
    for (const StaticShapeProxy& proxy : collider->staticProxies_) {
        if (proxy.id >= 0) staticTree_->DestroyProxy(proxy.id);
    }
    collider->staticProxies_.clear();
}

// Moves the collider's count from its old layer to the new one, where -1 means not counted and is
// ignored by add. A layer's bit in movingLayers_ is set while its count is above zero: if the one
// collider counted on layer 2 goes to layer 5, bit 2 is cleared and bit 5 set.
void PhysicsWorld::CountMoving(Collider2D* collider, int layer) {
    auto add = [this](int l, int delta) {
        if (l < 0 || l >= kLayerCount) return;
        int& n = movingColliders_[static_cast<size_t>(l)];
        n += delta;
        if (n > 0) {
            movingLayers_ |= 1u << l;
        } else {
            movingLayers_ &= ~(1u << l);
        }
    };
    add(collider->movingLayer_, -1);
    collider->movingLayer_ = layer;
    add(layer, 1);
}

void PhysicsWorld::UnregisterHinge(HingeJoint2D* hinge) { EraseValue(hinges_, hinge); }

// Drops the joints that reach Box2D through this body at either end. Box2D deletes a body's joints
// along with the body, so this has to run before the b2Body goes, or joint_ would be left pointing
// at freed memory. The hinges stay registered, and OnBodyReturned tries them again.
void PhysicsWorld::OnBodyLeaving(Rigidbody2D* body) {
    // Joints of the bodies it carries hang on its Box2D body too.
    auto through = [body](const Rigidbody2D* rb) {
        return rb != nullptr && (rb == body || rb->carrier_ == body);
    };
    for (size_t i = 0; i < hinges_.size(); ++i) {
        HingeJoint2D* h = hinges_[i];
        if (h->joint_ != nullptr && (through(h->ownBody_) || through(h->connected_))) h->Drop();
    }
}

void PhysicsWorld::OnBodyReturned(Rigidbody2D* /*body*/) {
    // Each hinge checks its own conditions; a returning body may complete any of them.
    for (size_t i = 0; i < hinges_.size(); ++i) {
        if (hinges_[i]->joint_ == nullptr) hinges_[i]->TryMake();
    }
}

void PhysicsWorld::OnBodyDestroyed(Rigidbody2D* body) {
    for (size_t i = 0; i < hinges_.size(); ++i) {
        HingeJoint2D* h = hinges_[i];
        // The two ends differ. A null connected_ normally means joined to the world, so a hinge
        // that lost its connected body also gets isConnectedLost_, without which TryMake would pin
        // it to the ground. A hinge that lost its own body keeps its link and merely drops the
        // joint.
        if (h->connected_ == body) {
            h->Drop();
            h->connected_ = nullptr;
            h->isConnectedLost_ = true;
        } else if (h->ownBody_ == body) {
            h->Drop();
        }
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i]->attached_ == body) colliders_[i]->DetachFromBody();
    }
}

// --- stepping -------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    // Nothing here calls game code, so the lists cannot change under the loops. What is out
    // of the simulation (most of a race's pools) is passed over: a body catches up when it
    // returns, a collider and a hinge are built from their fields when they are made.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i];
        if (rb->body_ == nullptr) continue;
        if (!rb->body_->IsEnabled() && rb->carrier_ == nullptr && !rb->isTeleportPending_) continue;
        rb->SyncToBox2D();
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i]->isWanted_) colliders_[i]->SyncToBox2D();
    }
    // Hinges come last, so that a joint made here reads its anchors from bodies that have already
    // taken up their new poses.
    for (size_t i = 0; i < hinges_.size(); ++i) {
        HingeJoint2D* h = hinges_[i];
        // A hinge that has no joint and cannot get one now is skipped; a live joint is always
        // looked at, since its fields may have changed.
        if (h->joint_ == nullptr && (h->isWithinOneCarrier_ || !h->isActiveAndEnabled())) continue;
        h->SyncToBox2D();
    }
}

void PhysicsWorld::SyncTransforms() { Sync(); }

void PhysicsWorld::QueueSync(Rigidbody2D* body) {
    // The flag keeps a body from being queued twice. An unregistered one is turned away, because
    // UnregisterBody is what takes a dying body out of the queue again.
    if (body->isSyncQueued_ || !body->isRegistered_) return;
    body->isSyncQueued_ = true;
    // Comparing with the last entry is enough to notice disorder: serials 4, 5, 7 leave the flag
    // alone, while 4, 7, 5 clear it and make SyncQueued sort.
    if (!queuedBodies_.empty() && queuedBodies_.back()->serial_ > body->serial_) areQueuesSorted_ = false;
    queuedBodies_.push_back(body);
}

void PhysicsWorld::QueueSync(Collider2D* collider) {
    if (collider->isSyncQueued_ || !collider->isRegistered_) return;
    collider->isSyncQueued_ = true;
    // Both queues share one flag, so disorder in either has both sorted.
    if (!queuedColliders_.empty() && queuedColliders_.back()->serial_ > collider->serial_)
        areQueuesSorted_ = false;
    queuedColliders_.push_back(collider);
}

// FixedStep calls this once the full Sync has covered the queued entries. The flags must fall
// together with the lists, or QueueSync would refuse those objects from then on.
void PhysicsWorld::ClearSyncQueues() {
    for (Rigidbody2D* rb : queuedBodies_) rb->isSyncQueued_ = false;
    for (Collider2D* c : queuedColliders_) c->isSyncQueued_ = false;
    queuedBodies_.clear();
    queuedColliders_.clear();
    areQueuesSorted_ = true;
}

void PhysicsWorld::SyncQueued() {
    // Box2D hands out contacts in the order bodies moved, so teleports and rebuilds go in
    // creation order, bodies before colliders, as in a full sync. Entries stay until the
    // step: a field set on a new collider between two queries still reaches the second.
    if (!areQueuesSorted_) {
        auto bySerial = [](const auto* a, const auto* b) { return a->serial_ < b->serial_; };
        std::sort(queuedBodies_.begin(), queuedBodies_.end(), bySerial);
        std::sort(queuedColliders_.begin(), queuedColliders_.end(), bySerial);
        areQueuesSorted_ = true;
    }
    // A collider's sync may make its body (and queue it); that body has nothing pending yet.
    for (size_t i = 0; i < queuedBodies_.size(); ++i) queuedBodies_[i]->SyncToBox2D();
    for (size_t i = 0; i < queuedColliders_.size(); ++i) queuedColliders_[i]->SyncToBox2D();
}

void PhysicsWorld::FixedStep(float dt) {
    // Written this way round, the test also turns away NaN, which a check for dt <= 0 would let
    // through.
    if (!(dt > 0.0f)) return;
    Sync();
    ClearSyncQueues();
    // Noted after the sync, which may wake bodies, and before the step, which may put them to
    // sleep.
    for (Rigidbody2D* rb : bodies_) rb->wasAwakeBeforeStep_ = rb->body_ != nullptr && rb->body_->IsAwake();
    lastStep_ = dt;
    // Box2D calls the recorder from in here, which fills events_. Nothing is delivered until the
    // step has returned.
    world_->Step(dt, velocityIterations, positionIterations);
    ++stepCount_;
    // Poses go back before any callback of this step runs, so game code finds transforms that
    // agree with the contacts it is told about.
    WriteBack();
    const Batch batch = OpenBatch();
    ConsumeEvents(batch.id);
    ResolveBatch(batch);
    // Stays come after the batch, so a trigger pair entered in this step also gets its first stay
    // in it.
    DeliverStays();
}

// Keeps writeOrder_ sorted by depth in the hierarchy. A change of the body list copies the list
// and sorts it; a depth check alone measures the depths again and sorts only when one of them
// differs.
void PhysicsWorld::RefreshWriteOrder() {
    if (!isWriteOrderStale_ && !isDepthCheckDue_) return;
    bool needsSort = isWriteOrderStale_;
    if (isWriteOrderStale_) writeOrder_.assign(bodies_.begin(), bodies_.end());
    for (Rigidbody2D* rb : writeOrder_) {
        const int depth = rb->HierarchyDepth();
        if (depth != rb->depth_) needsSort = true;
        rb->depth_ = depth;
    }
    if (needsSort) {
        // Bodies with (depth, serial) of (1, 2), (0, 9) and (0, 4) are written as (0, 4), (0, 9),
        // (1, 2). Serials are unique, so no two bodies tie and the unstable sort still gives one
        // fixed order.
        std::sort(writeOrder_.begin(), writeOrder_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
            return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->serial_ < b->serial_;
        });
    }
    isWriteOrderStale_ = false;
    isDepthCheckDue_ = false;
}

void PhysicsWorld::WriteBack() {
    // Parents first: writing a parent moves the transforms of bodies nested below it,
    // which then write their own pose back over it.
    RefreshWriteOrder();
    ++transformWriteDepth_;
    for (size_t i = 0; i < writeOrder_.size(); ++i) writeOrder_[i]->WriteBackPose();
    --transformWriteDepth_;
}

// Muting stops the calls but not the bookkeeping. A trigger pair that enters while muted is marked
// as entered with no side told, so it brings no stay or exit later either.
bool PhysicsWorld::CallbacksMuted() const {
    return muteDepth_ > 0 || (scene_ != nullptr && scene_->isTearingDown());
}

// --- contact bookkeeping --------------------------------------------------------------

void PhysicsWorld::Record(b2Contact* contact, bool isBegin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (a == nullptr || b == nullptr) return;
    ContactEvent e;
    e.slotA = a->slot_;
    e.generationA = a->generation_;
    e.slotB = b->slot_;
    e.generationB = b->generation_;
    e.isBegin = isBegin;
    // One sensor among the two fixtures is enough to make this a trigger contact.
    e.isSensor = fa->IsSensor() || fb->IsSensor();
    // Sensor contacts have no manifold, and an ending contact has no points left to give. The
    // velocities must be copied now, because the solver goes on to change them within the same
    // step.
    if (isBegin && !e.isSensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(wm.points[i]);
        e.normal = FromB2(wm.normal);
        e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
        e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    }
    events_.push_back(e);
}

// The way back from a stored name to a collider. An unknown slot, an emptied slot and a slot since
// given to another collider all yield null.
Collider2D* PhysicsWorld::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const ColliderSlot& s = slots_[slot];
    return s.generation == generation ? s.collider : nullptr;
}

PhysicsWorld::Batch PhysicsWorld::OpenBatch() {
    // Skips 0 when the counter wraps, so no batch ever carries the id 0.
    if (nextBatchId_ == 0) ++nextBatchId_;
    // Batches share one vector. The start index marks where this one's entries begin, and
    // ResolveBatch cuts the vector back to it, so batches must be resolved in the reverse order of
    // opening.
    return {batch_.size(), nextBatchId_++};
}

void PhysicsWorld::ConsumeEvents(uint32_t batchId) {
    // No game code runs in here, so nothing is appended while it reads.
    for (size_t i = 0; i < events_.size(); ++i) {
        ContactEvent e = events_[i];
        Collider2D* a = Resolve(e.slotA, e.generationA);
        Collider2D* b = Resolve(e.slotB, e.generationB);
        // An event whose collider has gone is dropped; UnregisterCollider has already freed that
        // collider's pairs.
        if (a == nullptr || b == nullptr || a == b) continue;
        // Box2D may report the same two colliders in either order, while FindPair matches sides
        // exactly. The collider with the lower serial is made A, and all that belongs to a side
        // goes with it: a normal of (0, 1) from A to B becomes (0, -1).
        if (b->serial_ < a->serial_) {
            std::swap(a, b);
            std::swap(e.slotA, e.slotB);
            std::swap(e.generationA, e.generationB);
            std::swap(e.velocityA, e.velocityB);
            e.normal = -e.normal;
        }
        int id = FindPair(a, b, e.isSensor);
        if (e.isBegin) {
            if (id < 0) id = CreatePair(a, b, e.isSensor);
            PairRecord& r = pairs_[static_cast<size_t>(id)];
            // Counts contacts between fixtures, not colliders. A box resting on two fixtures of
            // one collider has a count of 2, and when it leaves one of them the pair still touches
            // with 1.
            ++r.count;
            // The first solid begin supplies the points, normal and velocities for the callback;
            // further begins before delivery just raise the count.
            if (!r.isSensor && !r.hasData) {
                r.data = e;
                r.hasData = true;
            }
        } else {
            // An end for a pair that is not on record has nothing to count down.
            if (id < 0) continue;
            PairRecord& r = pairs_[static_cast<size_t>(id)];
            if (r.count > 0) --r.count;
        }
        PairRecord& r = pairs_[static_cast<size_t>(id)];
        // However many events name a pair, it is listed once, and ResolveBatch judges it by its
        // final count. A touch that begins and ends within one step arrives there with 0 and
        // causes no call.
        if (r.batchId != batchId) {
            r.batchId = batchId;
            batch_.push_back({static_cast<uint32_t>(id), r.generation});
        }
    }
    events_.clear();
}

void PhysicsWorld::ListUnresolved(uint32_t batchId) {
    // A pair that stopped touching but waits in an outer batch is settled now, while both
    // colliders are certainly alive.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        PairRecord& r = pairs_[i];
        // Taking over the batch id keeps a pair from being listed twice. The outer batch still
        // holds its own entry, but this batch frees the pair and raises its generation, so that
        // entry is passed over.
        if (!r.isLive || r.count != 0 || r.batchId == batchId) continue;
        r.batchId = batchId;
        batch_.push_back({static_cast<uint32_t>(i), r.generation});
    }
}

void PhysicsWorld::ResolveBatch(const Batch& batch) {
    // Nested batches (started by callbacks) append past `end` and cut back to it.
    const size_t end = batch_.size();
    for (size_t i = batch.start; i < end; ++i) {
        // Copied, since a nested batch may grow batch_ and move its storage.
        const BatchEntry entry = batch_[i];
        if (entry.index >= pairs_.size()) continue;
        PairRecord& r = pairs_[entry.index];
        // An earlier callback may have ended this pair, and its record may even serve another pair
        // by now; the generation tells them apart.
        if (!r.isLive || r.generation != entry.generation) continue;
        const int index = static_cast<int>(entry.index);
        if (r.count > 0 && !r.hasEntered) {
            // Set before the calls go out, so a nested batch that meets the same pair does not
            // enter it a second time.
            r.hasEntered = true;
            // Callbacks may add pairs and move pairs_, which would leave r dangling, so delivery
            // works from a copy. It is taken before hasData is cleared, because DeliverCollision
            // needs the contact data.
            const PairRecord snapshot = r;
            r.hasData = false;
            if (snapshot.isSensor) {
                DeliverTrigger(TriggerCall::Enter, index, snapshot);
            } else {
                DeliverCollision(index, snapshot);
            }
        } else if (r.count == 0) {
            const PairRecord snapshot = r;
            // Freed before the exit is delivered, so a callback that destroys a collider or starts
            // a new touch meets settled records.
            FreePair(index);
            // A pair that was never entered ends silently, and solid pairs have no exit call.
            if (snapshot.hasEntered && snapshot.isSensor) DeliverTrigger(TriggerCall::Exit, index, snapshot);
        } else {
            // The pair was entered earlier and still touches, for example after one fixture
            // contact replaced another. There is nothing to tell, and contact data from the newer
            // begin is let go.
            r.hasData = false;
        }
    }
    batch_.resize(batch.start);
}

void PhysicsWorld::DeliverStays() {
    if (CallbacksMuted()) return;
    // Goes by index and asks for the size each time, because a callback may add pairs. The
    // snapshot below is there for the same reason.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const PairRecord& r = pairs_[i];
        if (!r.isLive || !r.isSensor || !r.hasEntered || r.count <= 0) continue;
        const PairRecord snapshot = r;
        DeliverTrigger(TriggerCall::Stay, static_cast<int>(i), snapshot);
    }
}

int PhysicsWorld::FindPair(const Collider2D* a, const Collider2D* b, bool isSensor) const {
    // A live pair is listed with both colliders, so the shorter list will do: for a wheel with 2
    // pairs on ground with 40, at most 2 records are looked at.
    const std::vector<int>& ids = a->pairIds_.size() <= b->pairIds_.size() ? a->pairIds_ : b->pairIds_;
    for (int id : ids) {
        const PairRecord& r = pairs_[static_cast<size_t>(id)];
        // Being a sensor pair is part of the key, so a solid and a trigger pair of the same two
        // colliders are kept apart.
        if (r.isSensor == isSensor && r.slotA == a->slot_ && r.generationA == a->generation_ &&
            r.slotB == b->slot_ && r.generationB == b->generation_) {
            return id;
        }
    }
    return -1;
}

int PhysicsWorld::CreatePair(Collider2D* a, Collider2D* b, bool isSensor) {
    int id = 0;
    if (!freePairs_.empty()) {
        id = freePairs_.back();
        freePairs_.pop_back();
    } else {
        id = static_cast<int>(pairs_.size());
        pairs_.emplace_back();
    }
    PairRecord& r = pairs_[static_cast<size_t>(id)];
    // Resetting the record would wipe its generation, so the next one is worked out first.
    // FreePair raises it as well: a record freed at generation 4 waits at 5 and returns at 6, and
    // an old entry holding 4 does not match.
    const uint32_t generation = r.generation + 1;
    r = PairRecord{};
    r.generation = generation;
    r.isLive = true;
    r.isSensor = isSensor;
    r.slotA = a->slot_;
    r.generationA = a->generation_;
    r.slotB = b->slot_;
    r.generationB = b->generation_;
    a->pairIds_.push_back(id);
    b->pairIds_.push_back(id);
    return id;
}

void PhysicsWorld::FreePair(int index) {
    PairRecord& r = pairs_[static_cast<size_t>(index)];
    // Freeing a pair twice would put its index on the free list twice and later hand one record to
    // two pairs.
    if (!r.isLive) return;
    r.isLive = false;
    ++r.generation;
    // Called for a collider that is still registered or already gone; a side that no longer
    // resolves has no list left to clean.
    for (Collider2D* c : {Resolve(r.slotA, r.generationA), Resolve(r.slotB, r.generationB)}) {
        if (c == nullptr) continue;
        auto it = std::find(c->pairIds_.begin(), c->pairIds_.end(), index);
        if (it != c->pairIds_.end()) c->pairIds_.erase(it);
    }
    freePairs_.push_back(index);
}

// Calls fn on each component of the receiving objects and looks everything up again before each
// call, since the call before may have destroyed a collider, changed the component list or ended
// the pair. Indices are used because iterators would not survive that. Exits pass needsLivePair as
// false, their pair having been freed already.
template <class Fn>
void PhysicsWorld::ForEachReceiver(uint32_t selfSlot, uint32_t selfGen, uint32_t otherSlot, uint32_t otherGen,
                                   int pairIndex, uint32_t pairGen, bool needsLivePair, Fn&& fn) {
    // Receivers: the collider's own object, then its body's object when that differs.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0;; ++i) {
            Collider2D* self = Resolve(selfSlot, selfGen);
            Collider2D* other = Resolve(otherSlot, otherGen);
            if (self == nullptr || other == nullptr) return;
            if (needsLivePair) {
                const PairRecord& r = pairs_[static_cast<size_t>(pairIndex)];
                if (!r.isLive || r.generation != pairGen || r.count <= 0) return;
            }
            GameObject* target = self->gameObject();
            if (pass == 1) {
                const Rigidbody2D* rb = self->attached_;
                // Without this check, a collider on the same object as its body would have its
                // components called twice.
                if (rb == nullptr || rb->gameObject() == target) break;
                target = rb->gameObject();
            }
            // Ends this pass only, so the body's object can still be told when the collider's own
            // object is gone.
            if (target->isDestroyed()) break;
            const auto& components = target->components();
            if (i >= components.size()) break;
            Component* c = components[i].get();
            if (c->isDestroyed()) continue;
            fn(c, self, other);
        }
    }
}

void PhysicsWorld::DeliverTrigger(TriggerCall call, int pairIndex, const PairRecord& pair) {
    if (CallbacksMuted()) return;
    const bool needsLivePair = call != TriggerCall::Exit;
    auto invoke = [call](Component* c, Collider2D* /*self*/, Collider2D* other) {
        switch (call) {
        case TriggerCall::Enter:
            c->OnTriggerEnter2D(other);
            break;
        case TriggerCall::Stay:
            c->OnTriggerStay2D(other);
            break;
        case TriggerCall::Exit:
            c->OnTriggerExit2D(other);
            break;
        }
    };
    for (int side = 0; side < 2; ++side) {
        // Side A is bit 1 and side B bit 2, so 3 means both were told. Stay and exit read the bits
        // from their snapshot; an enter has to set them in the live record, because its snapshot
        // was taken before anyone was told.
        const uint8_t bit = side == 0 ? 1 : 2;
        if (call == TriggerCall::Enter) {
            // A side removed by the other side's enter never hears of the pair at all;
            // a side told of the enter is told of the exit.
            PairRecord& live = pairs_[static_cast<size_t>(pairIndex)];
            if (!live.isLive || live.generation != pair.generation) return;
            live.enteredSides |= bit;
        } else if ((pair.enteredSides & bit) == 0) {
            continue;
        }
        if (side == 0) {
            ForEachReceiver(pair.slotA, pair.generationA, pair.slotB, pair.generationB, pairIndex,
                            pair.generation, needsLivePair, invoke);
        } else {
            ForEachReceiver(pair.slotB, pair.generationB, pair.slotA, pair.generationA, pairIndex,
                            pair.generation, needsLivePair, invoke);
        }
    }
}

void PhysicsWorld::DeliverCollision(int pairIndex, const PairRecord& pair) {
    if (CallbacksMuted()) return;
    const ContactEvent& d = pair.data;
    for (int side = 0; side < 2; ++side) {
        const bool receiverIsA = side == 0;
        auto invoke = [&](Component* c, Collider2D* self, Collider2D* other) {
            Collision2D collision;
            collision.collider = other;
            collision.otherCollider = self;
            collision.rigidbody = other->attachedRigidbody();
            collision.otherRigidbody = self->attachedRigidbody();
            // The stored normal points from A to B, but a receiver wants it pointing towards
            // itself. For a ball A landing on ground B it is stored as (0, -1); the ball receives
            // (0, 1) and the ground (0, -1).
            collision.normal = receiverIsA ? -d.normal : d.normal;
            // With A falling at (0, -5) onto a resting B, A receives (0, 5) and B receives (0,
            // -5).
            collision.relativeVelocity = receiverIsA ? d.velocityB - d.velocityA : d.velocityA - d.velocityB;
            collision.contactCount = pair.hasData ? d.pointCount : 0;
            for (int k = 0; k < collision.contactCount; ++k) collision.points[k] = d.points[k];
            c->OnCollisionEnter2D(collision);
        };
        if (receiverIsA) {
            ForEachReceiver(pair.slotA, pair.generationA, pair.slotB, pair.generationB, pairIndex,
                            pair.generation, true, invoke);
        } else {
            ForEachReceiver(pair.slotB, pair.generationB, pair.slotA, pair.generationA, pairIndex,
                            pair.generation, true, invoke);
        }
    }
}

// --- queries --------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider2D* collider, bool isSensor, uint32_t layerMask,
                           bool hitTriggers) const {
    if (collider == nullptr) return false;
    if (isSensor && !hitTriggers) return false;
    // A collider on layer 3 passes the mask 9, since 9 >> 3 is 1; one on layer 2 does not, since 9
    // >> 2 is 2 and its lowest bit is 0.
    return ((layerMask >> collider->layer()) & 1u) != 0;
}

namespace {

RaycastHit2D MakeHit(Collider2D* collider, const b2Vec2& point, const b2Vec2& normal, float fraction,
                     float reach) {
    RaycastHit2D hit;
    hit.collider = collider;
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.fraction = fraction;
    // The fraction is a share of the whole ray: 0.25 of a reach of 8 units is a distance of 2.
    hit.distance = fraction * reach;
    hit.rigidbody = collider->attachedRigidbody();
    hit.transform = collider->transform();
    return hit;
}

// Box2D's own ray cast runs the exact test on every fixture the ray's box meets and only
// then asks whether the hit counts; a probe looking for the track through a rider's own
// bike and figure would test every shape of it. This walks the broad-phase itself (or,
// given one, the tree of static shapes alone) and skips what the mask or the trigger rule
// leaves out before the test. Otherwise it is b2World::RayCast: `report` returns -1 to
// ignore a hit, 0 to stop, or the fraction to clip the ray to.
template <class Accept, class Report>
void CastRay(const b2World& world, const b2DynamicTree* staticTree, const b2Vec2& p1, const b2Vec2& p2,
             Accept&& accept, Report&& report) {
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    auto test = [&](const b2RayCastInput& in, b2Fixture* fixture, int32 child) {
        if (!accept(fixture)) return -1.0f;
        b2RayCastOutput output;
        // A miss returns the present limit, so the ray goes on as far as it is clipped now.
        if (!fixture->RayCast(&output, in, child)) return in.maxFraction;
        const float fraction = output.fraction;
        // Fractions refer to the full way from p1 to p2 even after clipping. From (0, 0) to (10,
        // 0), a fraction of 0.3 is the point (3, 0).
        const b2Vec2 point = (1.0f - fraction) * in.p1 + fraction * in.p2;
        return report(fixture, point, output.normal, fraction);
    };
    if (staticTree != nullptr) {
        // Box2D's tree calls a member named RayCastCallback on the object it is given. A local
        // struct cannot capture, so it carries pointers to the tree and to the test.
        struct Walk {
            const b2DynamicTree* tree;
            decltype(test)* run;
            float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
                // In this tree the user data is the element that AddStaticShapes stored, while in
                // the broad-phase below it is Box2D's own b2FixtureProxy. The two casts must stay
                // with their trees.
                const auto* proxy = static_cast<const StaticShapeProxy*>(tree->GetUserData(proxyId));
                return (*run)(in, proxy->fixture, proxy->child);
            }
        } walk{staticTree, &test};
        staticTree->RayCast(&walk, input);
        return;
    }
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    struct Walk {
        const b2BroadPhase* broadPhase;
        decltype(test)* run;
        float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            return (*run)(in, proxy->fixture, proxy->childIndex);
        }
    } walk{&broadPhase, &test};
    broadPhase.RayCast(&walk, input);
}

}  // namespace

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                   bool hitTriggers) {
    SyncQueued();
    const float length = direction.Magnitude();
    // A direction this short has no usable heading and would be divided by almost nothing below.
    // The distance test refuses NaN as well as zero and negative values.
    if (length < 1e-6f || !(distance > 0.0f)) return {};
    const float reach = std::min(distance, kMaxRayDistance);
    const b2Vec2 p1 = ToB2(origin);
    // The direction need not be of unit length: (3, 4) has length 5, so with a reach of 10 the ray
    // ends at the origin plus (6, 8).
    const b2Vec2 p2 = ToB2(origin + direction * (reach / length));
    // Far from the world's origin a tiny reach can vanish in float rounding, and Box2D's tree
    // asserts that a ray has some length.
    if ((p2 - p1).LengthSquared() <= 0.0f) return {};

    b2Fixture* fixture = nullptr;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 1.0f;
    CastRay(
        *world_, IsStaticOnly(layerMask) ? staticTree_.get() : nullptr, p1, p2,
        [&](const b2Fixture* f) { return Accepts(ColliderOf(f), f->IsSensor(), layerMask, hitTriggers); },
        [&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) {
            fixture = f;
            point = p;
            normal = n;
            fraction = fr;
            return fr;  // clip: only nearer hits are reported from here on
        });
    if (fixture == nullptr) return {};
    return MakeHit(ColliderOf(fixture), point, normal, fraction, reach);
}

int PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, RaycastHit2D* results,
                             int capacity, uint32_t layerMask, bool hitTriggers) {
    SyncQueued();
    if (results == nullptr || capacity <= 0) return 0;
    const float length = direction.Magnitude();
    if (length < 1e-6f || !(distance > 0.0f)) return 0;
    const float reach = std::min(distance, kMaxRayDistance);
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = ToB2(origin + direction * (reach / length));
    if ((p2 - p1).LengthSquared() <= 0.0f) return 0;

    // The buffer belongs to the world and keeps its capacity, so repeated casts rarely allocate.
    rayHits_.clear();
    CastRay(
        *world_, IsStaticOnly(layerMask) ? staticTree_.get() : nullptr, p1, p2,
        [&](const b2Fixture* f) { return Accepts(ColliderOf(f), f->IsSensor(), layerMask, hitTriggers); },
        [&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) {
            Collider2D* c = ColliderOf(f);
            // One hit per collider: chains and split polygons report several.
            for (RaycastHit2D& h : rayHits_) {
                if (h.collider != c) continue;
                // Shapes are met in tree order, not by distance, so a nearer hit on the same
                // collider replaces the one held.
                if (fr < h.fraction) h = MakeHit(c, p, n, fr, reach);
                return 1.0f;
            }
            rayHits_.push_back(MakeHit(c, p, n, fr, reach));
            // Returning 1 leaves the ray at full length, so colliders behind this one are still
            // found.
            return 1.0f;
        });
    // Nearest first, with equal fractions settled by registration order so that the result is
    // repeatable.
    std::sort(rayHits_.begin(), rayHits_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->serial_ < b.collider->serial_;
    });
    // Cut down after sorting, so a short buffer receives the nearest hits.
    const int count = std::min(capacity, static_cast<int>(rayHits_.size()));
    for (int i = 0; i < count; ++i) results[i] = rayHits_[static_cast<size_t>(i)];
    return count;
}

namespace {

// Calls visit(fixture, child) for every shape whose box meets `box`, on the broad-phase or,
// given one, the tree of static shapes alone, until it returns false.
template <class Visit>
void QueryBox(const b2World& world, const b2DynamicTree* staticTree, const b2AABB& box, Visit&& visit) {
    if (staticTree != nullptr) {
        struct Walk {
            const b2DynamicTree* tree;
            Visit* visit;
            bool QueryCallback(int32 proxyId) {
                const auto* proxy = static_cast<const StaticShapeProxy*>(tree->GetUserData(proxyId));
                return (*visit)(proxy->fixture, proxy->child);
            }
        } walk{staticTree, &visit};
        staticTree->Query(&walk, box);
        return;
    }
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    struct Walk {
        const b2BroadPhase* broadPhase;
        Visit* visit;
        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            return (*visit)(proxy->fixture, proxy->childIndex);
        }
    } walk{&broadPhase, &visit};
    broadPhase.Query(&walk, box);
}

}  // namespace

int PhysicsWorld::OverlapShape(const b2Shape& shape, Collider2D** results, int capacity, uint32_t layerMask,
                               bool hitTriggers) {
    if (results == nullptr || capacity <= 0) return 0;
    // The callers build the query shape in world coordinates already, so it needs no placing of
    // its own.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    // Straight on the trees, which (unlike b2World::QueryAABB) tell which child of a chain
    // each proxy is, so the exact test runs on that edge only.
    int count = 0;
    QueryBox(
        *world_, IsStaticOnly(layerMask) ? staticTree_.get() : nullptr, box,
        [&](const b2Fixture* f, int32 child) {
            Collider2D* c = ColliderOf(f);
            if (!Accepts(c, f->IsSensor(), layerMask, hitTriggers)) return true;
            // The results double as the list of colliders already found. A collider with several
            // fixtures or edges is tested until one of them overlaps and is skipped from then on.
            for (int i = 0; i < count; ++i) {
                if (results[i] == c) return true;
            }
            // The trees compare boxes only, and a box can overlap where the shape inside it does
            // not, so the shapes themselves decide.
            if (!b2TestOverlap(&shape, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform())) {
                return true;
            }
            results[count++] = c;
            // Ends the walk once the buffer is full. The results are in tree order, so which
            // colliders fill a short buffer does not depend on distance.
            return count < capacity;
        });
    return count;
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, uint32_t layerMask, bool hitTriggers) {
    Collider2D* found = nullptr;
    // A capacity of 1 stops at the first overlap met, which need not be the nearest.
    return OverlapCircleAll(center, radius, &found, 1, layerMask, hitTriggers) > 0 ? found : nullptr;
}

int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, Collider2D** results, int capacity,
                                   uint32_t layerMask, bool hitTriggers) {
    SyncQueued();
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    // A negative radius counts as 0, which leaves a single point.
    circle.m_radius = std::max(radius, 0.0f);
    return OverlapShape(circle, results, capacity, layerMask, hitTriggers);
}

Collider2D* PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angleDegrees, uint32_t layerMask,
                                     bool hitTriggers) {
    Collider2D* found = nullptr;
    return OverlapBoxAll(center, size, angleDegrees, &found, 1, layerMask, hitTriggers) > 0 ? found : nullptr;
}

int PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, Collider2D** results,
                                int capacity, uint32_t layerMask, bool hitTriggers) {
    SyncQueued();
    b2PolygonShape box;
    // A flat box would be a degenerate polygon; a hair of thickness keeps the test sound.
    const float hx = std::max(std::fabs(size.x) * 0.5f, 1e-4f);
    // SetAsBox takes half extents, and the sign of a size is ignored: (4, -2) gives hx 2 and hy 1.
    const float hy = std::max(std::fabs(size.y) * 0.5f, 1e-4f);
    box.SetAsBox(hx, hy, ToB2(center), angleDegrees * Mathf::Deg2Rad);
    box.m_radius = 0.0f;  // the query itself has no skin
    return OverlapShape(box, results, capacity, layerMask, hitTriggers);
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask, bool hitTriggers) {
    SyncQueued();
    const b2Vec2 p = ToB2(point);
    // A box without extent still meets each tree box that holds the point, and TestPoint then
    // gives the exact answer. Chains have no inside, so they are not found here.
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    Collider2D* found = nullptr;
    QueryBox(*world_, IsStaticOnly(layerMask) ? staticTree_.get() : nullptr, box,
             [&](const b2Fixture* f, int32 /*child*/) {
                 Collider2D* c = ColliderOf(f);
                 if (!Accepts(c, f->IsSensor(), layerMask, hitTriggers) || !f->TestPoint(p)) return true;
                 found = c;
                 return false;
             });
    return found;
}

// --- debug ----------------------------------------------------------------------------

void PhysicsWorld::CollectOutlines(std::vector<PhysicsOutline>& out) const {
    // Appends to out without clearing it, one outline per fixture, so a collider split into
    // several polygons brings several.
    for (const Collider2D* c : colliders_) {
        for (const b2Fixture* f : c->fixtures_) {
            const b2Body* body = f->GetBody();
            const b2Transform& xf = body->GetTransform();
            PhysicsOutline o;
            o.collider = c;
            o.isTrigger = f->IsSensor();
            o.isStatic = body->GetType() == b2_staticBody;
            o.isAwake = body->IsAwake();
            const b2Shape* shape = f->GetShape();
            switch (shape->GetType()) {
            case b2Shape::e_circle: {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                const b2Vec2 center = b2Mul(xf, circle->m_p);
                // Points lie 22.5 degrees apart. The body's rotation moves the centre but is left
                // out of the rim, where it would not change the circle.
                constexpr int kSegments = 16;
                for (int i = 0; i < kSegments; ++i) {
                    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
                    o.points.emplace_back(center.x + circle->m_radius * std::cos(a),
                                          center.y + circle->m_radius * std::sin(a));
                }
                break;
            }
            case b2Shape::e_polygon: {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < polygon->m_count; ++i)
                    o.points.push_back(FromB2(b2Mul(xf, polygon->m_vertices[i])));
                break;
            }
            case b2Shape::e_edge: {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                o.points.push_back(FromB2(b2Mul(xf, edge->m_vertex1)));
                o.points.push_back(FromB2(b2Mul(xf, edge->m_vertex2)));
                o.isClosed = false;
                break;
            }
            case b2Shape::e_chain: {
                // A loop repeats its first vertex at the end, so an open line draws it whole.
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                for (int i = 0; i < chain->m_count; ++i)
                    o.points.push_back(FromB2(b2Mul(xf, chain->m_vertices[i])));
                o.isClosed = false;
                break;
            }
            default:
                break;
            }
            // A shape of a kind not handled above still adds its entry, with no points in it.
            out.push_back(std::move(o));
        }
    }
}

}  // namespace engine
