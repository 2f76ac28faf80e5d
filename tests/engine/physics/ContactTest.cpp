/*
 * Checks which objects hear of trigger overlaps and collisions, how often and in what order, also
 * when a callback or the test changes, disables or destroys something, and then how the layer
 * matrix decides what collides. In TriggerScene a ball and a trigger zone write to one shared log
 * through ContactLog, with entries such as "zone.Enter:ball", so the order of entries is the order
 * of the calls. OnContact runs a test's own function inside a callback. Tests commonly set up an
 * overlap, step, clear the log and then act, so that what they count stems from that action alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.hpp"

using namespace physics_test;

namespace {

// A static trigger zone, and a ball falling through it from above.
struct TriggerScene : PhysicsScene {
    // Destroyed before the scene in the base class, though the ContactLog components were given
    // its address. That holds because tearing the scene down sends no callbacks, which
    // SceneTeardownCallsNothing checks.
    std::vector<std::string> log;
    BoxCollider2D* zone;
    Rigidbody2D* ball;

    explicit TriggerScene(float zoneHeight = 2.0f) {
        zone = StaticBox("zone", {0, 0}, {4, zoneHeight});
        zone->isTrigger = true;
        zone->gameObject()->AddComponent<ContactLog>(&log);
        ball = Ball("ball", {0, 1.8f}, 0.25f);
        // Without gravity the ball stays where a test puts it until it is given a velocity.
        ball->gravityScale = 0.0f;
        ball->gameObject()->AddComponent<ContactLog>(&log);
    }
};

// Runs a function from inside a contact callback.
class OnContact : public Component {
public:
    // Tests fill in just the hooks they need. Calling an empty std::function throws, so the
    // overrides test each one first.
    std::function<void(Collider2D*)> onEnter;
    std::function<void(Collider2D*)> onStay;
    std::function<void(Collider2D*)> onExit;
    std::function<void(const Collision2D&)> onCollision;
    void OnTriggerEnter2D(Collider2D* other) override {
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Collider2D* other) override {
        if (onStay) onStay(other);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        if (onExit) onExit(other);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (onCollision) onCollision(c);
    }
};

}  // namespace

TEST(TriggerCallbacks, EnterOnceStayEveryStepExitWhenApart) {
    TriggerScene s;
    s.Steps(1);  // the ball starts outside (its bottom at 1.55, the zone's top at 1)
    EXPECT_TRUE(s.log.empty());
    s.ball->SetVelocity({0, -5});
    // 0.1 per step: inside after six steps, out of the bottom 2.5 units later.
    std::vector<std::string> all;
    int enters = 0;
    int stays = 0;
    int exits = 0;
    int stepsInside = 0;
    bool sawEnterWithStay = false;
    for (int i = 0; i < 70; ++i) {
        // Emptied before each step, so the log holds one step at a time and the counts below are
        // per step.
        s.log.clear();
        s.Steps(1);
        const int e = Count(s.log, "zone.Enter:ball");
        enters += e;
        stays += Count(s.log, "zone.Stay:ball");
        exits += Count(s.log, "zone.Exit:ball");
        if (Count(s.log, "zone.Stay:ball") > 0) ++stepsInside;
        if (e > 0) {
            // The first stay comes in the same step as the enter, not one step later.
            sawEnterWithStay = Count(s.log, "zone.Stay:ball") == 1;
            // Both sides hear of it, each naming the other.
            EXPECT_EQ(Count(s.log, "ball.Enter:zone"), 1);
            EXPECT_EQ(s.log.front(), "zone.Enter:ball");
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(sawEnterWithStay);
    EXPECT_EQ(exits, 1);
    // Equal only if no step brought more than one stay.
    EXPECT_EQ(stays, stepsInside);
    // The ball overlaps while its centre goes from 1.25 down to -1.25. That is 2.5 units at 0.1
    // per step, so 25 steps, with one either way for rounding at the borders.
    EXPECT_NEAR(stepsInside, 25, 1);
}

TEST(TriggerCallbacks, ExitOnDeactivationAndEnterAgainOnReturn) {
    for (const bool deactivateZone : {false, true}) {
        SCOPED_TRACE(deactivateZone ? "zone deactivated" : "ball deactivated");
        TriggerScene s;
        // Puts the ball in the middle of the zone, so the next step starts the overlap.
        s.ball->transform()->SetPosition({0, 0, 0});
        s.Steps(1);
        ASSERT_EQ(Count(s.log, "zone.Enter:ball"), 1);
        s.log.clear();
        GameObject* leaving = deactivateZone ? s.zone->gameObject() : s.ball->gameObject();
        // No step runs between this call and the checks, so the exits have to be sent from inside
        // SetActive.
        leaving->SetActive(false);
        // At once, and the deactivated side hears it too.
        EXPECT_EQ(Count(s.log, "zone.Exit:ball"), 1);
        EXPECT_EQ(Count(s.log, "ball.Exit:zone"), 1);
        s.log.clear();
        s.Steps(3);
        EXPECT_TRUE(s.log.empty());
        // Coming back counts as a new overlap, with its own enter.
        leaving->SetActive(true);
        s.Steps(1);
        EXPECT_EQ(Count(s.log, "zone.Enter:ball"), 1);
    }
}

TEST(TriggerCallbacks, DisablingTheColliderOrSimulationEnds) {
    TriggerScene s;
    s.ball->transform()->SetPosition({0, 0, 0});
    s.Steps(1);
    s.log.clear();
    s.ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Count(s.log, "zone.Exit:ball"), 1);
    s.ball->GetComponent<CircleCollider2D>()->SetEnabled(true);
    // Brings the overlap back, so that switching the simulation off has something to end.
    s.Steps(1);
    s.log.clear();
    s.ball->SetSimulated(false);
    EXPECT_EQ(Count(s.log, "zone.Exit:ball"), 1);
}

TEST(TriggerCallbacks, DestroyedSideSendsExitToTheOtherOnly) {
    TriggerScene s;
    s.ball->transform()->SetPosition({0, 0, 0});
    s.Steps(1);
    s.log.clear();
    // The zone hears the exit during the call. The comparison with the full log also shows that
    // the destroyed ball is told nothing.
    s.scene.Destroy(s.ball->gameObject());
    EXPECT_EQ(s.log, (std::vector<std::string>{"zone.Exit:ball"}));
    s.log.clear();
    s.Steps(3);
    EXPECT_TRUE(s.log.empty());
}

TEST(TriggerCallbacks, DestroyInsideACallbackIsSafe) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        TriggerScene s;
        // Three balls enter the zone in one step; the first enter destroys the other two.
        Rigidbody2D* second = s.Ball("second", {1, 0}, 0.25f);
        Rigidbody2D* third = s.Ball("third", {-1, 0}, 0.25f);
        second->gravityScale = third->gravityScale = 0.0f;
        second->gameObject()->AddComponent<ContactLog>(&s.log);
        s.ball->transform()->SetPosition({0, 0, 0});
        auto* hook = s.zone->gameObject()->AddComponent<OnContact>();
        GameObject* secondObject = second->gameObject();
        GameObject* thirdObject = third->gameObject();
        // The hook runs for every enter the zone hears, so it gives up once the two objects are
        // gone; destroying them again would use dead pointers.
        hook->onEnter = [&](Collider2D*) {
            if (secondObject == nullptr) return;
            if (immediate) {
                s.scene.DestroyImmediate(secondObject);
                s.scene.DestroyImmediate(thirdObject);
            } else {
                s.scene.Destroy(secondObject);
                s.scene.Destroy(thirdObject);
            }
            secondObject = thirdObject = nullptr;
        };
        s.Steps(1);
        // Whatever entered got its exit; nothing reached a destroyed side afterwards.
        EXPECT_EQ(Count(s.log, "zone.Enter:second"), Count(s.log, "zone.Exit:second"));
        // The destroyed objects may have been next in line for a stay in this same step, and those
        // calls must be dropped.
        EXPECT_EQ(Count(s.log, "second.Stay:zone"), 0);
        EXPECT_EQ(Count(s.log, "zone.Stay:third"), 0);
        EXPECT_EQ(Count(s.log, "zone.Stay:ball"), 1);
        s.log.clear();
        s.Steps(3);
        // The ball's own overlap goes on undisturbed, one stay in each of the three steps.
        EXPECT_EQ(Count(s.log, "zone.Stay:ball"), 3);
        EXPECT_EQ(s.log.size(), 6u);  // the ball's stays, both sides
    }
}

// The first side's callback can end the overlap, so the pair has to be looked at again before the
// second side is told. Without an enter, the ball gets no exit either.
TEST(TriggerCallbacks, SideSwitchedOffByTheFirstEnterLeavesTheOtherUntold) {
    TriggerScene s;
    s.ball->transform()->SetPosition({0, 0, 0});
    auto* hook = s.zone->gameObject()->AddComponent<OnContact>();
    hook->onEnter = [&](Collider2D*) { s.zone->gameObject()->SetActive(false); };
    s.Steps(1);
    // The zone is told first (it was made first), switches itself off and hears the exit;
    // the ball hears neither.
    EXPECT_EQ(s.log, (std::vector<std::string>{"zone.Enter:ball", "zone.Exit:ball"}));
}

TEST(TriggerCallbacks, SceneTeardownCallsNothing) {
    // Declared outside the block so that the hooks could still count into it while the scene is
    // being destroyed.
    int calls = 0;
    {
        TriggerScene s;
        s.ball->transform()->SetPosition({0, 0, 0});
        s.Steps(1);
        ASSERT_EQ(Count(s.log, "zone.Enter:ball"), 1);
        auto* hook = s.ball->gameObject()->AddComponent<OnContact>();
        hook->onStay = [&calls](Collider2D*) { ++calls; };
        hook->onExit = [&calls](Collider2D*) { ++calls; };
        s.Steps(1);
        // Shows that the hook is connected; without this, a count of 0 after teardown would prove
        // nothing.
        ASSERT_EQ(calls, 1);
        calls = 0;
    }
    EXPECT_EQ(calls, 0);
}

TEST(TriggerCallbacks, DeactivatingInsideStayStopsThatPairAtOnce) {
    TriggerScene s;
    s.ball->transform()->SetPosition({0, 0, 0});
    auto* hook = s.ball->gameObject()->AddComponent<OnContact>();
    int stays = 0;
    hook->onStay = [&](Collider2D*) {
        // The first step brings the enter and stay number one. The second stay switches the ball
        // off in the middle of step two, while callbacks are still being sent.
        if (++stays == 2) s.ball->gameObject()->SetActive(false);
    };
    s.Steps(2);
    EXPECT_EQ(Count(s.log, "zone.Exit:ball"), 1);
    // The zone heard its stay first in the step the ball left; no stay comes after the exit.
    EXPECT_EQ(s.log.back(), "ball.Exit:zone");
    s.log.clear();
    s.Steps(2);
    EXPECT_TRUE(s.log.empty());
}

TEST(TriggerCallbacks, ReshapingKeepsAnOverlapWithoutExitAndEnter) {
    TriggerScene s;
    s.ball->transform()->SetPosition({0, 0, 0});
    s.Steps(1);
    s.log.clear();
    // The ball is still inside the wider zone, so the overlap goes on and only a stay is due.
    s.zone->size = {5, 2};
    s.Steps(1);
    EXPECT_EQ(Count(s.log, "zone.Exit:ball"), 0);
    EXPECT_EQ(Count(s.log, "zone.Enter:ball"), 0);
    EXPECT_EQ(Count(s.log, "zone.Stay:ball"), 1);
    s.zone->size = {0.1f, 0.1f};
    // Moved ten units away, the zone no longer reaches the ball, and the next step has to report
    // the exit.
    s.zone->offset = {10, 0};
    s.Steps(1);
    EXPECT_EQ(Count(s.log, "zone.Exit:ball"), 1);
}

// A callback goes to the object that has the collider and also to the object that has its body,
// when the two differ.
TEST(TriggerCallbacks, ChildColliderReportsToItsObjectAndItsBodysObject) {
    PhysicsScene s;
    std::vector<std::string> log;
    auto* zone = s.StaticBox("zone", {0, 0}, {4, 4});
    zone->isTrigger = true;
    Rigidbody2D* rider = s.BoxBody("rider", {0, 0}, {0.5f, 0.5f});
    rider->gravityScale = 0.0f;
    GameObject* head = s.Object("head", {0, 1}, rider->gameObject());
    head->AddComponent<CircleCollider2D>()->radius = 0.2f;
    rider->gameObject()->AddComponent<ContactLog>(&log);
    head->AddComponent<ContactLog>(&log);
    s.Steps(1);
    EXPECT_EQ(Count(log, "head.Enter:zone"), 1);
    EXPECT_EQ(Count(log, "rider.Enter:zone"), 2);  // once for its own box, once for the head
}

// The edge has four segments, and Box2D keeps a contact for each one touched. A box one unit wide
// can touch two at a time, so these must be merged into one overlap per pair of colliders.
TEST(TriggerCallbacks, ChainPairCountsOnce) {
    PhysicsScene s;
    std::vector<std::string> log;
    auto* edge = s.Object("zigzag", {0, 0})->AddComponent<EdgeCollider2D>();
    edge->points = {{-2, 0}, {-1, 0.1f}, {0, 0}, {1, 0.1f}, {2, 0}};
    edge->isTrigger = true;
    edge->gameObject()->AddComponent<ContactLog>(&log);
    Rigidbody2D* box = s.BoxBody("box", {-3, 0}, {1, 1});
    box->gravityScale = 0.0f;
    box->SetVelocity({2, 0});
    // Three seconds at speed 2 take the box from x = -3 to 3. Its rear side is then at 2.5, past
    // the edge's end at 2, so the exit is due as well.
    s.Steps(150);
    EXPECT_EQ(Count(log, "zigzag.Enter:box"), 1);
    EXPECT_EQ(Count(log, "zigzag.Exit:box"), 1);
}

TEST(CollisionCallbacks, EnterOnceWithTheOtherSidesDataForEach) {
    PhysicsScene s;
    std::vector<std::string> log;
    s.Ground();
    s.Object("ground", {0, 0});
    GameObject* groundObject = s.scene.Find("ground");
    groundObject->AddComponent<ContactLog>(&log);
    Rigidbody2D* ball = s.Ball("ball", {0, 3}, 0.5f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>(&log);
    auto* groundLog = groundObject->GetComponent<ContactLog>();
    s.Steps(150);
    EXPECT_EQ(Count(log, "ball.Collision:ground"), 1);
    EXPECT_EQ(Count(log, "ground.Collision:ball"), 1);

    // Seen from the ball, collider and rigidbody belong to the object it hit, while otherCollider
    // and otherRigidbody are its own.
    const Collision2D& seenByBall = ballLog->last;
    EXPECT_EQ(seenByBall.collider, groundObject->GetComponent<EdgeCollider2D>());
    EXPECT_EQ(seenByBall.otherCollider, ball->GetComponent<CircleCollider2D>());
    // The ground has a collider but no Rigidbody2D, so receivers must expect null here.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.otherRigidbody, ball);
    EXPECT_EQ(seenByBall.gameObject(), groundObject);
    EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-4f);   // from the ground up to the ball
    EXPECT_GT(seenByBall.relativeVelocity.y, 5.0f);  // the ground rushing up at it
    ASSERT_GE(seenByBall.contactCount, 1);
    EXPECT_NEAR(seenByBall.GetContact(0).y, 0.0f, 0.05f);

    const Collision2D& seenByGround = groundLog->last;
    EXPECT_EQ(seenByGround.collider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(seenByGround.rigidbody, ball);
    EXPECT_NEAR(seenByGround.normal.y, -1.0f, 1e-4f);
    // The ground gets the same hit mirrored: sides exchanged, normal and relative velocity with
    // opposite signs.
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -seenByBall.relativeVelocity.y, 1e-5f);
}

TEST(CollisionCallbacks, EveryNewTouchIsANewEnter) {
    PhysicsScene s;
    std::vector<std::string> log;
    s.Ground();
    Rigidbody2D* ball = s.Ball("ball", {0, 2}, 0.5f);
    // Bouncy enough to leave the ground and land again, each landing being a touch of its own. The
    // test asks for at least two, as the exact number depends on the bounce.
    ball->GetComponent<CircleCollider2D>()->bounciness = 0.9f;
    ball->gameObject()->AddComponent<ContactLog>(&log);
    s.Steps(100);
    EXPECT_GE(Count(log, "ball.Collision:ground"), 2);
}

TEST(CollisionCallbacks, CallbackMayChangeBodiesAndDestroyObjects) {
    PhysicsScene s;
    s.Ground();
    Rigidbody2D* ball = s.Ball("ball", {0, 2}, 0.5f);
    Rigidbody2D* doomed = s.Ball("doomed", {3, 2}, 0.5f);
    auto* hook = ball->gameObject()->AddComponent<OnContact>();
    GameObject* spawned = nullptr;
    // Box2D forbids making or destroying bodies while its world is stepping, so this works only if
    // callbacks come after the step or the changes are put off. The doomed ball falls level with
    // the first one and lands in the same step, so its own collision may still be waiting when it
    // is destroyed.
    hook->onCollision = [&](const Collision2D& c) {
        c.otherRigidbody->SetVelocity({0, 10});
        // The callback can run again on a later landing, so the object is destroyed the first time
        // only.
        if (doomed != nullptr) s.scene.DestroyImmediate(doomed->gameObject());
        doomed = nullptr;
        spawned = s.Object("spawned", {-3, 2});
        spawned->AddComponent<Rigidbody2D>();
        spawned->AddComponent<CircleCollider2D>();
    };
    s.Steps(40);
    ASSERT_NE(spawned, nullptr);
    // Sent up at speed 10 from its resting height of 0.5, the ball is clearly above 1, so the
    // velocity set in the callback was kept.
    EXPECT_GT(ball->position().y, 1.0f);
    EXPECT_LT(spawned->transform().position().y, 2.0f);
}

TEST(LayerMatrix, DisabledPairPassesThrough) {
    for (const bool collide : {true, false}) {
        SCOPED_TRACE(collide ? "colliding" : "ignoring");
        PhysicsScene s;
        s.world->SetLayerName(8, "Ground");
        s.world->SetLayerName(9, "Ragdoll");
        s.world->SetLayerCollision(8, 9, collide);
        // Set as (8, 9) and read as (9, 8): the matrix has to be symmetric.
        EXPECT_EQ(s.world->GetLayerCollision(9, 8), collide);
        s.Ground()->gameObject()->layer = 8;
        Rigidbody2D* ball = s.Ball("ball", {0, 2}, 0.5f);
        ball->gameObject()->layer = 9;
        s.Steps(100);
        // The ball rests at 0.5 if the layers collide and is far below 0 if they do not.
        EXPECT_EQ(ball->position().y > 0.0f, collide) << ball->position().y;
    }
}

// Layers 30 and 31 use the top bits of the 32-bit mask, where signed arithmetic would go wrong.
TEST(LayerMatrix, HighLayersAndRuntimeChangesApply) {
    PhysicsScene s;
    s.Ground()->gameObject()->layer = 30;
    Rigidbody2D* ball = s.Ball("ball", {0, 2}, 0.5f);
    ball->gameObject()->layer = 31;
    s.Steps(100);
    EXPECT_GT(ball->position().y, 0.0f);
    // The ball is resting on the ground at this point, so the change must also end a contact that
    // already exists.
    s.world->SetLayerCollision(30, 31, false);
    s.Steps(50);
    EXPECT_LT(ball->position().y, 0.0f);
    // Moving the ball to a layer that still collides brings the ground back.
    ball->transform()->SetPosition({0, 2, 0});
    // Clears the speed gained while falling, so the ball starts its second drop from rest.
    ball->SetVelocity({0, 0});
    ball->gameObject()->layer = 0;
    s.Steps(100);
    EXPECT_GT(ball->position().y, 0.0f);
}

TEST(LayerMatrix, NamesAndMasks) {
    PhysicsScene s;
    PhysicsWorld& w = *s.world;
    EXPECT_EQ(w.NameToLayer("Default"), 0);
    // A name that no layer has yet gives -1, which is not a valid layer index.
    EXPECT_EQ(w.NameToLayer("Ground"), -1);
    w.SetLayerName(8, "Ground");
    w.SetLayerName(12, "Trap");
    EXPECT_EQ(w.NameToLayer("Ground"), 8);
    EXPECT_EQ(w.LayerToName(12), "Trap");
    // Layers run from 0 to 31; an index beyond that gives an empty name.
    EXPECT_EQ(w.LayerToName(40), "");
    EXPECT_EQ(w.GetMask({"Ground", "Trap"}), (1u << 8) | (1u << 12));
    // An unknown name adds no bit, and the names that are known still count.
    EXPECT_EQ(w.GetMask({"Ground", "Nope"}), 1u << 8);
    EXPECT_EQ(w.GetLayerCollisionMask(8), PhysicsWorld::kAllLayers);
    w.SetLayerCollision(8, 8, false);
    // Turning a layer off against itself clears a single bit, its own, and leaves the other 31
    // set.
    EXPECT_EQ(w.GetLayerCollisionMask(8), ~(1u << 8));
    w.SetLayerCollision(3, 99, false);  // logged, ignored
    EXPECT_TRUE(w.GetLayerCollision(3, 4));
}
