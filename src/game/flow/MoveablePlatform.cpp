/*
 * Moves a platform between waypoints and takes the riders on its deck along. Build lays out the
 * objects from the definition that Read parsed, and Start turns the waypoint objects into a list
 * of positions. Each FixedUpdate then sets the body's velocity for one step, shifts the riders by
 * the same step and picks the next waypoint on arrival. The trigger callbacks maintain the
 * passenger slots that FixedUpdate reads.
 */
#include "game/flow/MoveablePlatform.hpp"

#include "engine/content/JsonReader.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/flow/Ground.hpp"
#include "game/flow/LevelBuilder.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Lands exactly on the target when it is within reach, so a step never overshoots. The tiny-length
// test avoids a division by zero. From (0, 0) to (3, 4) with maxStep 1 the scale is 1/5, giving
// (0.6, 0.8).
Vector2 MoveTowards(Vector2 from, Vector2 to, float maxStep) {
    const Vector2 d = to - from;
    const float length = d.Magnitude();
    return length <= maxStep || length < 1e-6f ? to : from + d * (maxStep / length);
}

}  // namespace

void MoveablePlatform::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    engine::Transform* parent = transform()->parent();
    holder = parent != nullptr ? parent->parent() : nullptr;
    wayPoints.clear();
    // Index 0 is the platform's own start, which OnDisable relies on to put it back.
    wayPoints.push_back(transform()->localPosition());
    if (wayPointHolder != nullptr) {
        for (const engine::Transform* point : wayPointHolder->children()) {
            // Positions are local to wayPointHolder but used in the platform's parent space. They
            // agree because Build gives the holder the same parent and no offset of its own.
            const Vector3 p = point->localPosition();
            wayPoints.push_back({p.x, p.y, -1.0f});
        }
    }
    pos = wayPoints.front();
    count = wayPoints.size() > 1 ? 1 : 0;
    dir = 1;
    dest = wayPoints[static_cast<size_t>(count)];
}

void MoveablePlatform::OnDisable() {
    aboard_ = {};
    // The next race finds it back at its start.
    if (!wayPoints.empty()) {
        transform()->SetLocalPosition(wayPoints.front());
        pos = wayPoints.front();
        count = wayPoints.size() > 1 ? 1 : 0;
        dir = 1;
        dest = wayPoints[static_cast<size_t>(count)];
    }
    if (rb != nullptr) rb->SetVelocity({0.0f, 0.0f});
}

void MoveablePlatform::NextWayPoint() {
    const int last = static_cast<int>(wayPoints.size()) - 1;
    if (last <= 0) return;
    // Turns round at either end before stepping. With three points the index runs 1, 2, 1, 0, 1.
    if (count + dir > last || count + dir < 0) dir = -dir;
    count += dir;
    dest = wayPoints[static_cast<size_t>(count)];
}

void MoveablePlatform::FixedUpdate() {
    if (rb == nullptr) return;
    const float dt = time().deltaTime;
    // A body keeps its last velocity, so a platform that must stand still has to be given zero.
    // Leaving on a zero dt also protects the division below.
    if (!canMove || wayPoints.size() < 2 || dt <= 0.0f) {
        rb->SetVelocity({0.0f, 0.0f});
        return;
    }
    engine::Transform* parent = transform()->parent();
    // The body is moved by its velocity, so the real position is read back each step instead of
    // trusting the one predicted last time.
    pos = transform()->localPosition();
    const engine::Vector2 here = pos.xy();
    engine::Vector2 next = MoveTowards(here, dest.xy(), speed * dt);
    // Waypoints are in the parent's space while velocity is in world space, so both ends are
    // converted and their difference taken; a turned or scaled parent is thereby accounted for.
    const engine::Vector2 worldHere = parent != nullptr ? parent->TransformPoint(pos).xy() : here;
    const engine::Vector2 worldNext =
        parent != nullptr ? parent->TransformPoint({next.x, next.y, pos.z}).xy() : next;
    const engine::Vector2 step = worldNext - worldHere;
    // Dividing by dt makes one physics step cover exactly this distance: at speed 3 and dt 0.02
    // the step is 0.06 and the velocity 3. The last step before a waypoint is shorter, and so
    // slower.
    rb->SetVelocity(step / dt);
    // The riders aboard move with the deck this step; their own drive then adds their
    // speed over it, as on any ground.
    for (Aboard& a : aboard_) {
        if (a.rider == nullptr || a.contacts <= 0) continue;
        engine::Transform* t = a.rider->transform();
        t->SetPosition(t->position() + Vector3{step.x, step.y, 0.0f});
    }
    pos = {next.x, next.y, pos.z};
    // Arrival is judged on the predicted position, so the next FixedUpdate already heads for the
    // new waypoint.
    if (engine::Vector2::Distance(next, dest.xy()) < arriveDistance) NextWayPoint();
}

BikeControllerAbstract* MoveablePlatform::RiderOf(engine::Collider2D* other) const {
    auto* rider = other->GetComponentInParent<BikeControllerAbstract>();
    // Only the bike's own colliders count, so each rider is one passenger.
    if (rider == nullptr || other->attachedRigidbody() == nullptr || other->attachedRigidbody() != rider->rb)
        return nullptr;
    return rider;
}

// Counts contacts per rider, because a bike may have several colliders in the zone: two entries
// and one exit leave it aboard with one contact. The whole array is searched before a free slot is
// used, or a rider held in a later slot could be entered twice. When all slots are taken, the
// newcomer is not carried.
void MoveablePlatform::OnTriggerEnter2D(engine::Collider2D* other) {
    BikeControllerAbstract* rider = RiderOf(other);
    if (rider == nullptr) return;
    Aboard* free = nullptr;
    for (Aboard& a : aboard_) {
        if (a.rider == rider) {
            ++a.contacts;
            return;
        }
        if (free == nullptr && a.contacts <= 0) free = &a;
    }
    if (free != nullptr) *free = {rider, 1};
}

void MoveablePlatform::OnTriggerExit2D(engine::Collider2D* other) {
    BikeControllerAbstract* rider = RiderOf(other);
    if (rider == nullptr) return;
    for (Aboard& a : aboard_) {
        if (a.rider == rider && a.contacts > 0) {
            // The slot is released only when the last collider has left.
            if (--a.contacts == 0) a.rider = nullptr;
            return;
        }
    }
}

int MoveablePlatform::ridersAboard() const {
    int n = 0;
    for (const Aboard& a : aboard_) n += a.rider != nullptr && a.contacts > 0 ? 1 : 0;
    return n;
}

bool MoveablePlatform::IsCarrying(const BikeControllerAbstract& rider) const {
    for (const Aboard& a : aboard_) {
        if (a.rider == &rider && a.contacts > 0) return true;
    }
    return false;
}

namespace {

MoveablePlatform::Def Read(const engine::JsonReader& entry) {
    MoveablePlatform::Def def;
    def.width = entry.OptInRange<float>("width", def.width, 1.0f, 20.0f);
    def.height = entry.OptInRange<float>("height", def.height, 0.2f, 4.0f);
    def.speed = entry.OptInRange<float>("speed", 0.0f, 0.0f, 30.0f);
    // One to eight points are required, so with the start added the platform has at least two
    // waypoints and can move.
    const engine::JsonReader path = entry.ReqArray("path", 1, 8);
    for (size_t i = 0; i < path.Size(); ++i) {
        const auto p = path.Index(i).GetVec2();
        def.path.push_back({p[0], p[1], 0.0f});
    }
    return def;
}

GroundMaterial PlatformMaterial() {
    GroundMaterial m;
    m.fill = {0.55f, 0.38f, 0.22f};
    m.top = {0.72f, 0.55f, 0.33f};
    m.outline = {0.106f, 0.106f, 0.133f};
    m.detail = {0.4f, 0.27f, 0.15f};
    m.pattern = GroundMaterial::Pattern::Planks;
    return m;
}

engine::GameObject* Build(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                          const MoveablePlatform::Def& def) {
    // The anchor stays still while the deck moves. Deck and waypoints are both its children, so
    // the waypoints do not travel with the deck and their coordinates are relative to its start.
    engine::GameObject* anchor = site.scene.CreateObject("PlatformAnchor", site.round);
    anchor->transform().SetLocalPosition({object.position.x, object.position.y, 0.0f});
    engine::GameObject* deck = site.scene.CreateObject("Platform", anchor);
    deck->tag = "Ground";
    deck->layer = GameLayers::Ground;
    auto* body = deck->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* solid = deck->AddComponent<engine::BoxCollider2D>();
    // The object's y is the deck's top, where the riders ride.
    solid->size = {def.width, def.height};
    // A height of 0.5 gives an offset of -0.25, so the box spans from -0.5 up to 0.
    solid->offset = {0.0f, -def.height * 0.5f};
    solid->friction = 0.8f;
    auto* look = deck->AddComponent<Ground>();
    look->material = LevelBuilder::ChapterMaterial(LevelBuilder::ChapterOf(site.content, site.chapter));
    look->moveMaterial = PlatformMaterial();
    engine::GameObject* sensor = site.scene.CreateObject("Deck", deck);
    sensor->layer = GameLayers::Trigger;
    auto* zone = sensor->AddComponent<engine::BoxCollider2D>();
    zone->isTrigger = true;
    // The zone reaches from the deck's surface to 0.6 above it and stops 0.05 short of each end.
    // As a child of the deck it moves along.
    zone->size = {def.width - 0.1f, 0.6f};
    zone->offset = {0.0f, 0.3f};
    engine::GameObject* points = site.scene.CreateObject("WayPoints", anchor);
    for (const Vector3& p : def.path) {
        engine::GameObject* point = site.scene.CreateObject("Point", points);
        point->transform().SetLocalPosition(p);
    }
    auto* platform = deck->AddComponent<MoveablePlatform>();
    platform->wayPointHolder = &points->transform();
    platform->speed = def.speed > 0.0f ? def.speed : site.content.hazards.platformSpeed;
    platform->arriveDistance = site.content.hazards.platformArriveDistance;
    return anchor;
}

}  // namespace

void MoveablePlatform::Register(LevelObjectRegistry& registry) {
    // The key list must name every field Read asks for, since the registry rejects an entry with
    // other keys before Read runs.
    registry.Add<Def>("platform", {"width", "height", "path", "speed"}, Read, Build);
}

}  // namespace game
