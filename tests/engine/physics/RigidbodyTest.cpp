/*
 * Checks how a Rigidbody2D moves under gravity, forces, set velocities and direct moves, and how
 * it stays in agreement with its Transform. Each test builds its own PhysicsScene, changes the
 * body or the world, advances with Steps and compares the resulting pose or velocity. A step lasts
 * 0.02 s, so Steps(50) is one second and expected values can be read as per-second rates. Some
 * setters are checked straight after the call, while changes to plain fields are followed by a
 * step before their effect is read. Tests of a single effect set the world's gravity to zero so
 * that falling does not mix into the numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhysicsScene.hpp"

using namespace physics_test;

namespace {

// One gravity scale and the vertical speed it gives after a second from rest: scale 2 gives 2 *
// -9.81 = -19.62, and a negative scale makes the body rise.
struct GravityCase {
    float gravityScale;
    float expectedVelocityY;  // after one second
};

class GravityScaleTest : public ::testing::TestWithParam<GravityCase> {};

}  // namespace

// Velocity is updated before position, so step k moves the ball by k * 0.0004 times the
// acceleration. Over 50 steps the sum 1 + 2 + ... + 50 = 1275 gives 0.51, so at scale 1 the ball
// goes from 10 to about 4.997. Plain 0.5 * g * t^2 would give 5.095, well outside the tolerance.
TEST_P(GravityScaleTest, BodyFallsWithScaledGravityAndTransformFollows) {
    PhysicsScene s;
    Rigidbody2D* rb = s.Ball("ball", {0, 10});
    rb->gravityScale = GetParam().gravityScale;
    s.Steps(50);
    EXPECT_NEAR(rb->velocity().y, GetParam().expectedVelocityY, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    // Semi-implicit Euler: 1275 steps' worth of dt^2 times the acceleration.
    EXPECT_NEAR(rb->position().y, 10.0f + GetParam().expectedVelocityY * 0.02f * 25.5f, 1e-2f);
    // Compared exactly: after a step the transform must hold the body's own position, not a
    // rounded or blended one.
    EXPECT_EQ(rb->transform()->position().xy(), rb->position());
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScaleTest,
                         ::testing::Values(GravityCase{1.0f, -9.81f}, GravityCase{0.0f, 0.0f},
                                           GravityCase{2.0f, -19.62f}, GravityCase{-0.5f, 4.905f}));

TEST(Rigidbody2D, WorldGravityIsSettable) {
    PhysicsScene s;
    EXPECT_EQ(s.world->gravity(), Vector2(0.0f, -9.81f));
    Rigidbody2D* rb = s.Ball("ball", {0, 0});
    s.Steps(10);
    s.world->SetGravity({3.0f, 0.0f});
    // The ball is already falling at about -1.96 after ten steps, so the test measures the change
    // from here. Sideways gravity must add 3 units/s in a second and leave the gathered fall speed
    // alone.
    const Vector2 before = rb->velocity();
    s.Steps(50);
    EXPECT_NEAR(rb->velocity().x - before.x, 3.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, before.y, 1e-4f);
}

// Impulses act on the velocity at once, so nothing is stepped here. The point given to
// AddForceAtPosition is in world space: 10.5 on a body at 10 is an arm of 0.5, and an impulse of 1
// there gives 0.5 / (1/6) = 3 rad/s.
TEST(Rigidbody2D, ImpulseAtCentrePushesWithoutSpinAndOffCentreSpins) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* centred = s.BoxBody("centred", {0, 0});
    Rigidbody2D* offset = s.BoxBody("offset", {10, 0});
    ASSERT_NEAR(centred->mass(), 1.0f, 1e-5f);  // unit box, unit density
    centred->AddForce({2, 0}, ForceMode2D::Impulse);
    offset->AddForceAtPosition({0, 1}, {10.5f, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(centred->velocity().x, 2.0f, 1e-5f);
    EXPECT_EQ(centred->angularVelocity(), 0.0f);
    EXPECT_NEAR(offset->velocity().y, 1.0f, 1e-5f);
    // w = r x J / I with I = 1/6 for the unit box: 3 rad/s.
    EXPECT_NEAR(offset->angularVelocity(), 3.0f * Mathf::Rad2Deg, 1e-2f);
    EXPECT_NEAR(centred->inertia(), 1.0f / 6.0f, 1e-5f);
}

TEST(Rigidbody2D, ContinuousForceAndTorqueActOverTheStep) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* rb = s.BoxBody("box", {0, 0});
    // Damping would eat into the spin on each step and leave it short of the one radian per second
    // expected below.
    rb->angularDamping = 0.0f;
    // A continuous force lasts for a single step, so it is added again before each one. Fifty
    // steps of 0.02 s with force 1 on mass 1 add up to a velocity of 1.
    for (int i = 0; i < 50; ++i) {
        rb->AddForce({1, 0});
        rb->AddTorque(1.0f / 6.0f);  // one rad/s^2 on I = 1/6
        s.Steps(1);
    }
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity(), Mathf::Rad2Deg, 1e-2f);
}

// The free run is the control: it shows that the same push and spin do turn the box, so the zeros
// of the frozen run mean something.
TEST(Rigidbody2D, FreezeRotationKeepsTheBodyUpright) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        PhysicsScene s;
        s.world->SetGravity({0, 0});
        Rigidbody2D* rb = s.BoxBody("box", {0, 0});
        rb->freezeRotation = frozen;
        rb->AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode2D::Impulse);
        // Replaces the spin left by the off-centre push. Ten steps at 90 degrees per second turn
        // the free box by about 18 degrees, and the looser bounds of 80 and 10 leave room for
        // damping.
        rb->SetAngularVelocity(90.0f);
        s.Steps(10);
        if (frozen) {
            EXPECT_EQ(rb->angularVelocity(), 0.0f);
            EXPECT_EQ(rb->rotation(), 0.0f);
            EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);  // the push itself still lands
        } else {
            EXPECT_GT(rb->angularVelocity(), 80.0f);
            EXPECT_GT(rb->rotation(), 10.0f);
        }
    }
}

// The setters can be read back before any step. One second of stepping then turns the rates
// straight into distances: 3 and -1 units, and 90 degrees on both body and transform.
TEST(Rigidbody2D, VelocityAndAngularVelocityAreInUnitsAndDegreesPerSecond) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* rb = s.Ball("ball", {0, 0});
    rb->angularDamping = 0.0f;
    rb->SetVelocity({3, -1});
    rb->SetAngularVelocity(90.0f);
    EXPECT_EQ(rb->velocity(), Vector2(3, -1));
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-4f);
    s.Steps(50);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, -1.0f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-2f);
    EXPECT_NEAR(rb->transform()->rotation(), 90.0f, 1e-2f);
}

// Rotation and position setters, MoveRotation included, show on the body at once, without a step.
// The velocity must outlive them: the last step carries the box from 5 to 5.02, which is 1 unit/s
// for 0.02 s.
TEST(Rigidbody2D, SetRotationAndPositionMoveBodyAndTransformKeepingVelocity) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* rb = s.BoxBody("box", {0, 0});
    rb->SetVelocity({1, 0});
    s.Steps(1);
    rb->SetRotation(45.0f);
    EXPECT_FLOAT_EQ(rb->rotation(), 45.0f);
    EXPECT_NEAR(rb->transform()->rotation(), 45.0f, 1e-4f);
    rb->SetPosition({5, 5});
    EXPECT_EQ(rb->position(), Vector2(5, 5));
    EXPECT_EQ(rb->transform()->position().xy(), Vector2(5, 5));
    rb->MoveRotation(-30.0f);
    EXPECT_FLOAT_EQ(rb->rotation(), -30.0f);
    EXPECT_EQ(rb->velocity(), Vector2(1, 0));
    s.Steps(1);
    EXPECT_NEAR(rb->position().x, 5.02f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), -30.0f, 1e-4f);
}

namespace {

// What a body type is expected to do in one second. The flags are compared with measured
// positions, so a wrong false fails just as a wrong true does.
struct BodyTypeCase {
    const char* name;
    RigidbodyType2D type;
    bool falls;
    bool movesWithVelocity;
    bool stoppedByWall;
    bool interpolated;
};

class BodyTypeTest : public ::testing::TestWithParam<BodyTypeCase> {};

}  // namespace

// The box heads for the wall at 5 units/s. A dynamic box is held short of x = 2.5, while a
// kinematic one passes through and ends near x = 5.
TEST_P(BodyTypeTest, GravityVelocityAndCollisionsFollowTheType) {
    const BodyTypeCase& c = GetParam();
    PhysicsScene s;
    s.StaticBox("wall", {3, 0}, {1, 10});
    Rigidbody2D* rb = s.BoxBody("box", {0, 0}, {1, 1}, c.type);
    EXPECT_EQ(rb->transform()->interpolated(), c.interpolated);
    rb->SetVelocity({5, 0});
    s.Steps(50);
    const Vector2 p = rb->position();
    EXPECT_EQ(p.y < -1.0f, c.falls) << p.y;
    EXPECT_EQ(p.x > 0.5f, c.movesWithVelocity) << p.x;
    // A static box never leaves x = 0, which is also short of 2.5, so without this condition it
    // would wrongly count as stopped by the wall.
    if (c.movesWithVelocity) EXPECT_EQ(p.x < 2.5f, c.stoppedByWall) << p.x;
}

// The lambda turns the name field into the test's suffix. GoogleTest needs these to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Types, BodyTypeTest,
    ::testing::Values(BodyTypeCase{"Dynamic", RigidbodyType2D::Dynamic, true, true, true, true},
                      BodyTypeCase{"Kinematic", RigidbodyType2D::Kinematic, false, true, false, true},
                      BodyTypeCase{"Static", RigidbodyType2D::Static, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody2D, BodyTypeChangesAtRunTime) {
    PhysicsScene s;
    Rigidbody2D* rb = s.BoxBody("box", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    s.Steps(10);
    EXPECT_EQ(rb->position(), Vector2(0, 0));
    // The switch takes effect without a step: the transform is interpolated straight away, and ten
    // steps of falling then cover about 0.22 units.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_TRUE(rb->transform()->interpolated());
    s.Steps(10);
    EXPECT_LT(rb->position().y, -0.1f);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    const float y = rb->position().y;
    // The body still carries its fall speed, and a kinematic body moves with its velocity, so it
    // has to be cleared for the position to stay exactly equal.
    rb->SetVelocity({0, 0});
    s.Steps(10);
    EXPECT_EQ(rb->position().y, y);
}

TEST(Rigidbody2D, SetMassKeepsTheCentreAndSetsTheResponse) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* rb = s.BoxBody("box", {0, 0}, {2, 1});
    auto* box = rb->GetComponent<BoxCollider2D>();
    box->offset = {1, 0};
    // Collider fields are plain data, so a step follows each change before mass and centre are
    // read.
    s.Steps(1);
    ASSERT_NEAR(rb->mass(), 2.0f, 1e-5f);
    const Vector2 centre = rb->worldCenterOfMass();
    const float inertia = rb->inertia();
    // Setting a mass turns automatic mass off and scales the inertia by the same ratio: 2 to 8
    // makes it four times as large. The centre stays at the shifted box, and an impulse of 8 now
    // gives a speed of 1.
    rb->SetMass(8.0f);
    EXPECT_FALSE(rb->useAutoMass());
    EXPECT_NEAR(rb->mass(), 8.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, centre.x, 1e-5f);
    EXPECT_NEAR(rb->inertia(), inertia * 4.0f, 1e-4f);
    rb->AddForce({8, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    // The set mass survives the fixtures being rebuilt.
    box->size = {4, 1};
    s.Steps(1);
    EXPECT_NEAR(rb->mass(), 8.0f, 1e-5f);
    // Going back to automatic mass needs no step: the 4 by 1 box at unit density weighs 4 at once.
    rb->UseAutoMass();
    EXPECT_NEAR(rb->mass(), 4.0f, 1e-5f);
}

TEST(Rigidbody2D, ABodyWithoutCollidersTurnsOnlyOnceGivenInertia) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    auto* rb = s.Object("bare", {0, 0})->AddComponent<Rigidbody2D>();
    rb->SetMass(2.0f);
    s.Steps(1);
    rb->AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);  // no shape, no inertia: it cannot turn
    // With an inertia of 0.5, the same torque impulse of 1 now gives 1 / 0.5 = 2 rad/s.
    rb->SetInertia(0.5f);
    EXPECT_FALSE(rb->useAutoInertia());
    EXPECT_NEAR(rb->inertia(), 0.5f, 1e-6f);
    rb->AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), 2.0f * Mathf::Rad2Deg, 1e-3f);
    // A new mass keeps the set inertia; frozen rotation still wins over it.
    rb->SetMass(4.0f);
    EXPECT_NEAR(rb->inertia(), 0.5f, 1e-6f);
    rb->freezeRotation = true;
    s.Steps(1);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);
    rb->freezeRotation = false;
    // Dropping the set inertia returns to what the shapes provide, and with no collider that is
    // zero again.
    rb->UseAutoInertia();
    s.Steps(1);
    EXPECT_FLOAT_EQ(rb->inertia(), 0.0f);

    // On a body with colliders the set inertia replaces theirs.
    Rigidbody2D* box = s.BoxBody("box", {5, 0}, {2, 1});
    s.Steps(1);
    box->SetInertia(3.0f);
    EXPECT_NEAR(box->inertia(), 3.0f, 1e-5f);
    EXPECT_NEAR(box->mass(), 2.0f, 1e-5f);
}

// Writing the transform directly is picked up by the next step, which first takes over the new
// pose and then moves on from it: 10 + 1 * 0.02 = 10.02. The 0.1 units covered earlier are
// discarded.
TEST(Rigidbody2D, MovingTheTransformTeleportsTheBodyKeepingVelocity) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* rb = s.Ball("ball", {0, 0});
    rb->SetVelocity({1, 0});
    s.Steps(5);
    rb->transform()->SetPosition({10, 10, 0});
    rb->transform()->SetRotation(30.0f);
    s.Steps(1);
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vector2(1, 0));
}

TEST(Rigidbody2D, MovingAParentTeleportsTheBodyBeneath) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    GameObject* rig = s.Object("rig", {0, 0});
    GameObject* child = s.Object("child", {1, 0}, rig);
    auto* rb = child->AddComponent<Rigidbody2D>();
    child->AddComponent<CircleCollider2D>();
    s.Steps(2);
    rig->transform().SetPosition({5, 3, 0});
    // Queries see it before any step.
    EXPECT_EQ(s.world->OverlapPoint({6, 3}), child->GetComponent<CircleCollider2D>());
    EXPECT_NEAR(rb->position().x, 6.0f, 1e-5f);
    // The child sits one unit along the rig's x axis. A quarter turn about the rig at (5, 3)
    // swings that offset to (0, 1), so the body lands at (5, 4) and turns by 90 degrees itself.
    rig->transform().SetRotation(90.0f);
    s.Steps(1);
    EXPECT_NEAR(rb->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-3f);
}

TEST(Rigidbody2D, NestedBodiesEachKeepTheirOwnPose) {
    PhysicsScene s;
    Rigidbody2D* parent = s.BoxBody("parent", {0, 0});
    parent->gravityScale = 0.0f;
    parent->SetVelocity({2, 0});
    GameObject* childObject = s.Object("child", {0, 3}, parent->gameObject());
    auto* child = childObject->AddComponent<Rigidbody2D>();
    // The circle falls beside the parent without touching it: by the time it is low enough, the
    // parent's box has moved more than a unit to the right.
    childObject->AddComponent<CircleCollider2D>()->radius = 0.25f;
    s.Steps(50);
    EXPECT_NEAR(parent->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(child->position().x, 0.0f, 1e-4f);  // not dragged along
    EXPECT_LT(child->position().y, 0.0f);
    // The parent's motion would normally carry the child's transform along, so its world position
    // has to be brought back to the child body's own pose after stepping.
    const Vector2 seen = childObject->transform().position().xy();
    EXPECT_NEAR(seen.x, child->position().x, 1e-4f);
    EXPECT_NEAR(seen.y, child->position().y, 1e-4f);
}

TEST(Rigidbody2D, DeactivatedObjectLeavesTheSimulationAndReturns) {
    PhysicsScene s;
    Rigidbody2D* rb = s.Ball("ball", {0, 10});
    s.Steps(5);
    const Vector2 held = rb->position();
    rb->gameObject()->SetActive(false);
    EXPECT_FALSE(rb->isSimulating());
    s.Steps(20);
    EXPECT_EQ(rb->position(), held);
    // An inactive body must also vanish from queries, and come back to them on activation before
    // any step has run.
    EXPECT_EQ(s.world->OverlapPoint(held), nullptr);
    rb->gameObject()->SetActive(true);
    EXPECT_TRUE(rb->isSimulating());
    EXPECT_NE(s.world->OverlapPoint(held), nullptr);
    s.Steps(5);
    EXPECT_LT(rb->position().y, held.y);
}

// The two switches are tried one after the other, each with the other one on, so either must be
// enough to hold the ball at exactly 10.
TEST(Rigidbody2D, SimulatedFlagAndComponentEnableTakeTheBodyOut) {
    PhysicsScene s;
    Rigidbody2D* rb = s.Ball("ball", {0, 10});
    rb->SetSimulated(false);
    s.Steps(10);
    EXPECT_EQ(rb->position().y, 10.0f);
    rb->SetSimulated(true);
    rb->SetEnabled(false);
    s.Steps(10);
    EXPECT_EQ(rb->position().y, 10.0f);
    rb->SetEnabled(true);
    s.Steps(10);
    EXPECT_LT(rb->position().y, 10.0f);
}

// No step runs here: activation itself must take the pose from the transform, not the one the body
// held when it was switched off.
TEST(Rigidbody2D, MovedWhileInactiveReturnsWhereItsTransformIs) {
    PhysicsScene s;
    Rigidbody2D* rb = s.Ball("ball", {0, 10});
    rb->gameObject()->SetActive(false);
    rb->transform()->SetPosition({4, 4, 0});
    rb->gameObject()->SetActive(true);
    EXPECT_EQ(rb->position(), Vector2(4, 4));
}

TEST(Rigidbody2D, BodyMadeInAwakeAfterTheTemplateSetItsFields) {
    PhysicsScene s;
    Rigidbody2D* rb = nullptr;
    {
        // While this scope is open the component has no body yet. Closing it creates one, which
        // must pick up the fields, type and position set in between, whatever their order.
        Scene::BuildScope scope(s.scene);
        GameObject* go = s.Object("built", {0, 0});
        rb = go->AddComponent<Rigidbody2D>();
        rb->gravityScale = 0.0f;
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<CircleCollider2D>();
        EXPECT_EQ(rb->body(), nullptr);
        go->transform().SetPosition({7, 1, 0});
    }
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_EQ(rb->position(), Vector2(7, 1));
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
}

TEST(Rigidbody2D, SleepAndWake) {
    PhysicsScene s;
    s.Ground();
    Rigidbody2D* rb = s.BoxBody("box", {0, 0.5f});
    // Four seconds are enough for the box, placed resting on the ground, to fall asleep. Waking it
    // shows at once, and its ground contact still counts without another step.
    s.Steps(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_TRUE(rb->IsAwake());
    EXPECT_TRUE(rb->IsTouchingLayers());
    EXPECT_FALSE(rb->IsTouchingLayers(1u << 3));
}

// Two separate scenes get the same pile of 20 boxes in four overlapping columns. Each step pushes
// one box in turn, so each gets six impulses over 120 steps and contacts keep changing.
TEST(Rigidbody2D, SameInputsGiveBitIdenticalRuns) {
    auto run = [] {
        PhysicsScene s;
        s.Ground();
        std::vector<Rigidbody2D*> bodies;
        bodies.reserve(20);
        for (int i = 0; i < 20; ++i) {
            bodies.push_back(s.BoxBody("b" + std::to_string(i), {0.3f * static_cast<float>(i % 4), 1.0f + i},
                                       {0.8f, 0.6f}));
        }
        for (int i = 0; i < 120; ++i) {
            bodies[static_cast<size_t>(i % 20)]->AddForce({1, 0}, ForceMode2D::Impulse);
            s.Steps(1);
        }
        std::vector<float> state;
        for (Rigidbody2D* rb : bodies) {
            state.push_back(rb->position().x);
            state.push_back(rb->position().y);
            state.push_back(rb->rotation());
        }
        return state;
    };
    const std::vector<float> a = run();
    const std::vector<float> b = run();
    // Must come before memcmp, which reads a.size() floats from both buffers. Comparing bytes is
    // stricter than comparing values: even 0 and -0 would differ.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}
