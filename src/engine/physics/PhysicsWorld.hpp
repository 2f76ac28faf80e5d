#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSystem.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/physics/ContactEvent.hpp"
#include "engine/physics/PhysicsOutline.hpp"
#include "engine/physics/RaycastHit2D.hpp"

class b2Body;
class b2Contact;
class b2DynamicTree;
class b2Shape;
class b2World;

namespace engine {

class Collider2D;
class ContactRecorder;
class HingeJoint2D;
class Rigidbody2D;
class Scene;

// The scene's Box2D world: add it with scene.AddSystem<PhysicsWorld>() before creating
// physics components, reach it with scene.GetSystem<PhysicsWorld>().
//
// Units are Box2D's: metres, kilograms, seconds; angles in this API are degrees.
//
// Each fixed step: pending edits (moved transforms, changed fields) are pushed into Box2D,
// the world steps, every moved body writes its pose back to its transform, then contact
// callbacks run. Callbacks go to every component of the collider's object and, when the
// collider sits on a body of another object, of the body's object too, including disabled
// components (so one can switch itself on in response). Each side sees the other collider:
//   OnTriggerEnter2D once when a pair with a trigger starts overlapping,
//   OnTriggerStay2D every step while it overlaps, the step it entered included,
//   OnTriggerExit2D when it stops, and at once when either side is disabled, deactivated
//     or destroyed (a destroyed side's own components are not called),
//   OnCollisionEnter2D when two solid colliders start touching.
// A pair made of several fixtures (chains, split polygons) counts as one. Contacts need at
// least one dynamic body on either side, triggers included. Callbacks may destroy,
// deactivate or create objects and change bodies freely; nothing is called while Box2D
// itself is running. Callbacks stop while the scene tears down.
class PhysicsWorld : public SceneSystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Rays asked to go on forever stop here.
    static constexpr float kMaxRayDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int velocityIterations = 8;
    int positionIterations = 3;

    void SetGravity(Vector2 gravity);
    Vector2 gravity() const;

    // --- layers: 0..31, a GameObject's `layer` picks one; layer 0 is "Default" ---------
    void SetLayerName(int layer, std::string name);
    // -1 for a name no layer has.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or invalid layer.
    const std::string& LayerToName(int layer) const;
    // Bits of the named layers; unknown names are logged and add nothing.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    uint32_t GetMask(const std::vector<std::string>& names) const;
    // Every pair of layers collides until told otherwise; the matrix is symmetric and is
    // applied by a contact filter (Box2D's own category bits stop at 16 layers). Changes
    // take effect before the next step or query.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    uint32_t GetLayerCollisionMask(int layer) const;

    void FixedStep(float dt) override;
    // Pushes moved transforms and changed fields into Box2D now. Every step does this first
    // on its own. A query pushes what it can see change without looking at every component:
    // moved transforms, and every field of a body or collider made, enabled or moved since
    // the last step; a field changed on any other one reaches queries from the next step on
    // (or from a call of this).
    void SyncTransforms();

    // --- queries ------------------------------------------------------------------------
    // Each takes a layer mask and whether triggers count (they do unless told otherwise).
    // A ray starting inside a shape does not hit that shape. Overlap tests are exact shape
    // tests; polygons carry Box2D's 0.01-unit skin.

    // The nearest hit along `direction` within `distance`.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                         uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Hits sorted by distance into `results`, at most one per collider, the nearest
    // `capacity` of them; returns how many were written.
    int RaycastAll(Vector2 origin, Vector2 direction, float distance, RaycastHit2D* results, int capacity,
                   uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers,
                              bool hitTriggers = true);
    // Each overlapping collider once, up to `capacity`; returns how many were written.
    int OverlapCircleAll(Vector2 center, float radius, Collider2D** results, int capacity,
                         uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees, uint32_t layerMask = kAllLayers,
                           bool hitTriggers = true);
    int OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, Collider2D** results, int capacity,
                      uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Edges and chains have no inside, so a point never overlaps them.
    Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers, bool hitTriggers = true);

    // Appends every fixture's outline in world units (allocates; for debug drawing).
    void CollectOutlines(std::vector<PhysicsOutline>& out) const;

    // Steps taken so far.
    uint64_t stepCount() const { return stepCount_; }
    // The Box2D world, for what this layer does not cover. Do not destroy bodies or
    // fixtures owned by components through it.
    b2World& box2d() { return *world_; }

private:
    friend class Collider2D;
    friend class ContactRecorder;
    friend class HingeJoint2D;
    friend class Rigidbody2D;

    struct ColliderSlot {
        Collider2D* collider = nullptr;
        uint32_t generation = 1;
    };
    // Touching state of one pair of colliders (per kind: trigger or solid).
    struct PairRecord {
        uint32_t generation = 0;
        bool isLive = false;
        bool isSensor = false;
        bool hasEntered = false;
        uint8_t enteredSides = 0;  // bit 0: A was told of the enter, bit 1: B
        bool hasData = false;
        uint32_t slotA = 0, generationA = 0, slotB = 0, generationB = 0;
        int count = 0;         // Box2D contacts of this pair touching now
        uint32_t batchId = 0;  // last batch that listed it
        ContactEvent data;     // the first solid begin of the current batch, A to B
    };
    struct BatchEntry {
        uint32_t index;
        uint32_t generation;
    };
    enum class TriggerCall { Enter, Stay, Exit };

    // Components register here through their lifecycle.
    void Adopt(Scene& scene);
    void RegisterBody(Rigidbody2D* body);
    void UnregisterBody(Rigidbody2D* body);
    void RegisterCollider(Collider2D* collider);
    void UnregisterCollider(Collider2D* collider);
    void RegisterHinge(HingeJoint2D* hinge);
    void UnregisterHinge(HingeJoint2D* hinge);
    void OnBodyLeaving(Rigidbody2D* body);
    void OnBodyReturned(Rigidbody2D* body);
    void OnBodyDestroyed(Rigidbody2D* body);

    void Sync();
    // Only what was queued since the last step, in the order a full sync would take it.
    void SyncQueued();
    void QueueSync(Rigidbody2D* body);
    void QueueSync(Collider2D* collider);
    void ClearSyncQueues();
    void WriteBack();
    void RefreshWriteOrder();
    bool CallbacksMuted() const;

    // Contact bookkeeping. A batch consumes every queued event, then calls back.
    void Record(b2Contact* contact, bool isBegin);
    Collider2D* Resolve(uint32_t slot, uint32_t generation) const;
    struct Batch {
        size_t start;
        uint32_t id;
    };
    Batch OpenBatch();
    void ConsumeEvents(uint32_t batchId);
    void ListUnresolved(uint32_t batchId);
    void ResolveBatch(const Batch& batch);
    void DeliverStays();
    int FindPair(const Collider2D* a, const Collider2D* b, bool isSensor) const;
    int CreatePair(Collider2D* a, Collider2D* b, bool isSensor);
    void FreePair(int index);
    void DeliverTrigger(TriggerCall call, int pairIndex, const PairRecord& pair);
    void DeliverCollision(int pairIndex, const PairRecord& pair);
    // Calls fn(component, self, other) for every receiver on self's side, re-checking after
    // each call that both colliders (and, unless the pair is over, the pair) still exist.
    template <class Fn>
    void ForEachReceiver(uint32_t selfSlot, uint32_t selfGen, uint32_t otherSlot, uint32_t otherGen,
                         int pairIndex, uint32_t pairGen, bool needsLivePair, Fn&& fn);
    // Runs fn (which takes fixtures or bodies out of Box2D), then calls back at once for
    // every pair it ended, while both colliders are still alive.
    template <class Fn>
    void RunRemoval(Fn&& fn) {
        const Batch batch = OpenBatch();
        fn();
        ConsumeEvents(batch.id);
        ListUnresolved(batch.id);
        ResolveBatch(batch);
    }

    // The tree of static shapes and the count of moving colliders per layer: a query whose
    // layers hold no moving collider (the track) searches only the static shapes, which
    // the broad-phase would have it look for among every rider's.
    void AddStaticShapes(Collider2D* collider);
    void RemoveStaticShapes(Collider2D* collider);
    // Counts the collider on `layer` (-1: on none) instead of where it was counted.
    void CountMoving(Collider2D* collider, int layer);
    bool IsStaticOnly(uint32_t layerMask) const { return (layerMask & movingLayers_) == 0; }

    // Query helpers.
    bool Accepts(const Collider2D* collider, bool isSensor, uint32_t layerMask, bool hitTriggers) const;
    // The shape is posed in world space already.
    int OverlapShape(const b2Shape& shape, Collider2D** results, int capacity, uint32_t layerMask,
                     bool hitTriggers);

    std::unique_ptr<ContactRecorder> recorder_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2DynamicTree> staticTree_;
    std::array<int, kLayerCount> movingColliders_{};
    uint32_t movingLayers_ = 0;
    b2Body* groundBody_ = nullptr;
    Scene* scene_ = nullptr;

    std::array<std::string, kLayerCount> layerNames_;
    std::array<uint32_t, kLayerCount> layerMasks_{};
    uint32_t filterVersion_ = 1;

    std::vector<Rigidbody2D*> bodies_;      // creation order
    std::vector<Rigidbody2D*> writeOrder_;  // parents before children
    bool isWriteOrderStale_ = false;        // a body came or went
    bool isDepthCheckDue_ = false;          // a body's transform moved: maybe reparented
    std::vector<Collider2D*> colliders_;    // creation order
    std::vector<HingeJoint2D*> hinges_;     // creation order
    // Made, enabled or moved since the last step; a query syncs only these.
    std::vector<Rigidbody2D*> queuedBodies_;
    std::vector<Collider2D*> queuedColliders_;
    bool areQueuesSorted_ = true;
    std::vector<ColliderSlot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextSerial_ = 1;

    std::vector<ContactEvent> events_;
    std::vector<PairRecord> pairs_;
    std::vector<int> freePairs_;
    std::vector<BatchEntry> batch_;
    uint32_t nextBatchId_ = 1;

    // Writes of our own to transforms (pose write-back) are not teleports.
    int transformWriteDepth_ = 0;
    const Rigidbody2D* writingBody_ = nullptr;
    int muteDepth_ = 0;
    float lastStep_ = 0.02f;
    uint64_t stepCount_ = 0;

    std::vector<RaycastHit2D> rayHits_;
};

}  // namespace engine
