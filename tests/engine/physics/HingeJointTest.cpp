/*
 * Runs HingeJoint2D in live scenes and compares positions, angles and joint state with geometry
 * worked out by hand. PendulumScene supplies the ball and pivot for the tests of connecting,
 * disabling and destroying; the limit, motor and template tests build their own bodies. The Box2D
 * joint behind a hinge comes and goes with its bodies and settings, so the tests follow
 * isJointActive() as those change, then step the scene to see whether the parts hold.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "PhysicsScene.hpp"
#include "engine/physics/HingeJoint2D.hpp"

using namespace physics_test;

namespace {

// A ball hanging two units to the right of a pivot body, hinged at the pivot's centre.
struct PendulumScene : PhysicsScene {
    Rigidbody2D* pivot;
    Rigidbody2D* bob;
    HingeJoint2D* hinge;

    // With toWorld the connected body stays unset, which hinges the bob to a fixed world point;
    // the pivot is still created, so both variants hold the same bodies.
    explicit PendulumScene(bool toWorld = false) {
        // Built the way templates build: fields first, joint made when the scope closes.
        Scene::BuildScope scope(scene);
        pivot = BoxBody("pivot", {0, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
        bob = Ball("bob", {2, 5}, 0.25f);
        hinge = bob->gameObject()->AddComponent<HingeJoint2D>();
        // In the bob's own space: the bob at (2, 5) plus (-2, 0) gives (0, 5), the pivot's centre.
        hinge->anchor = {-2, 0};
        if (!toWorld) hinge->SetConnectedBody(pivot);
    }
    float Reach() const { return Vector2::Distance(bob->position(), {0, 5}); }
};

}  // namespace

TEST(HingeJoint2D, HoldsTheBodiesTogether) {
    for (const bool toWorld : {false, true}) {
        SCOPED_TRACE(toWorld ? "to the world" : "to a body");
        PendulumScene s(toWorld);
        ASSERT_TRUE(s.hinge->isJointActive());
        // Without a connected body the derived anchor is a world point, (0, 5). With the pivot it
        // is in the pivot's space, where that same point is the centre and x is 0.
        if (toWorld) EXPECT_EQ(s.hinge->connectedAnchor, Vector2(0, 5));
        if (!toWorld) EXPECT_NEAR(s.hinge->connectedAnchor.x, 0.0f, 1e-5f);
        // Let go level with the pivot at y = 5 on a 2-unit arm, the bob can sink no lower than 3;
        // 100 steps give it 2 seconds to get there.
        float lowest = 5.0f;
        for (int i = 0; i < 100; ++i) {
            s.Steps(1);
            lowest = std::min(lowest, s.bob->position().y);
            EXPECT_NEAR(s.Reach(), 2.0f, 0.02f);
        }
        EXPECT_NEAR(lowest, 3.0f, 0.05f);  // it swung through the bottom
    }
}

TEST(HingeJoint2D, DisablingLetsGoAndEnablingHoldsAtTheNewPlace) {
    PendulumScene s;
    s.Steps(20);
    s.hinge->SetEnabled(false);
    EXPECT_FALSE(s.hinge->isJointActive());
    s.Steps(40);
    const float reach = s.Reach();
    EXPECT_GT(reach, 2.5f);
    s.hinge->SetEnabled(true);
    ASSERT_TRUE(s.hinge->isJointActive());
    // Made afresh where the parts are now: the bob's anchor, wherever it has turned to,
    // is pinned to the pivot at that spot.
    const Vector2 pin = s.pivot->transform()->TransformPoint(s.hinge->connectedAnchor).xy();
    const Vector2 own = s.bob->transform()->TransformPoint(s.hinge->anchor).xy();
    EXPECT_NEAR(Vector2::Distance(pin, own), 0.0f, 1e-4f);
    s.Steps(50);
    const Vector2 ownLater = s.bob->transform()->TransformPoint(s.hinge->anchor).xy();
    EXPECT_NEAR(Vector2::Distance(pin, ownLater), 0.0f, 0.02f);
}

TEST(HingeJoint2D, ReconnectsToAnotherBody) {
    PendulumScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* cart = s.BoxBody("cart", {2, 3}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
    s.hinge->SetConnectedBody(cart);
    ASSERT_TRUE(s.hinge->isJointActive());
    EXPECT_EQ(s.hinge->connectedBody(), cart);
    cart->SetVelocity({1, 0});
    // 100 steps at 1 unit per second move the cart 2 units, taking the bob from x = 2 to 4. The
    // anchor is level with the bob's centre, so the pull does not turn it and y stays at 5.
    s.Steps(100);
    EXPECT_NEAR(s.bob->position().x, 4.0f, 0.05f);  // dragged along with the cart
    EXPECT_NEAR(s.bob->position().y, 5.0f, 0.05f);
}

TEST(HingeJoint2D, GoneWhileABodyIsInactiveBackWhenBothAre) {
    PendulumScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* other = s.BoxBody("other", {4, 5}, {0.5f, 0.5f});
    s.hinge->SetConnectedBody(other);
    ASSERT_TRUE(s.hinge->isJointActive());
    other->gameObject()->SetActive(false);
    EXPECT_FALSE(s.hinge->isJointActive());
    // The bob goes off before the other body returns, so one body coming back must not be enough
    // to restore the joint.
    s.bob->gameObject()->SetActive(false);
    other->gameObject()->SetActive(true);
    EXPECT_FALSE(s.hinge->isJointActive());
    s.bob->gameObject()->SetActive(true);
    EXPECT_TRUE(s.hinge->isJointActive());
    other->SetSimulated(false);
    EXPECT_FALSE(s.hinge->isJointActive());
    other->SetSimulated(true);
    EXPECT_TRUE(s.hinge->isJointActive());
}

TEST(HingeJoint2D, ConnectedBodyDestroyedLeavesTheHingeOffUntilReconnected) {
    PendulumScene s;
    s.scene.Destroy(s.pivot->gameObject());
    // The connected body reads as null at once, yet the hinge does not fall back to the world by
    // itself; that takes the explicit SetConnectedBody(nullptr) below.
    EXPECT_FALSE(s.hinge->isJointActive());
    EXPECT_EQ(s.hinge->connectedBody(), nullptr);
    s.Steps(20);  // the pivot is freed at the end of the frame
    EXPECT_FALSE(s.hinge->isJointActive());
    EXPECT_LT(s.bob->position().y, 4.5f);  // falling freely
    s.hinge->SetConnectedBody(nullptr);
    EXPECT_TRUE(s.hinge->isJointActive());
}

TEST(HingeJoint2D, LimitsBoundTheJointAngle) {
    PhysicsScene s;
    // A rod hinged to the world at its left end, held out level.
    Rigidbody2D* rod = s.BoxBody("rod", {1, 5}, {2, 0.2f});
    auto* hinge = rod->gameObject()->AddComponent<HingeJoint2D>();
    hinge->anchor = {-1, 0};
    hinge->useLimits = true;
    hinge->lowerAngle = 10.0f;  // swapped on purpose: the order does not matter
    hinge->upperAngle = -10.0f;
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        s.Steps(1);
        lowest = std::min(lowest, hinge->jointAngle());
    }
    EXPECT_LT(lowest, -9.0f);
    EXPECT_GT(lowest, -11.0f);
    EXPECT_NEAR(rod->rotation(), -10.0f, 0.5f);
    hinge->useLimits = false;
    s.Steps(50);
    EXPECT_LT(rod->rotation(), -45.0f);
}

TEST(HingeJoint2D, MotorDrivesTheJointInDegreesPerSecond) {
    PhysicsScene s;
    s.world->SetGravity({0, 0});
    Rigidbody2D* wheel = s.Ball("wheel", {0, 0}, 0.5f);
    auto* hinge = wheel->gameObject()->AddComponent<HingeJoint2D>();
    hinge->useMotor = true;
    hinge->motorSpeed = 90.0f;
    // High for so small a wheel with gravity off, so 10 steps, or 0.2 seconds, are enough to reach
    // the set speed.
    hinge->maxMotorTorque = 1000.0f;
    s.Steps(10);
    EXPECT_NEAR(wheel->angularVelocity(), 90.0f, 0.5f);
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 0.5f);
    hinge->motorSpeed = -180.0f;
    s.Steps(10);
    EXPECT_NEAR(wheel->angularVelocity(), -180.0f, 0.5f);
    EXPECT_NEAR(wheel->position().x, 0.0f, 1e-4f);
}

TEST(HingeJoint2D, SeveralOnOneObjectKeepCreationOrderInATemplate) {
    PhysicsScene s;
    std::vector<Rigidbody2D*> hands;
    GameObject* handle = nullptr;
    {
        Scene::BuildScope scope(s.scene);
        handle = s.Object("Handle", {0, 0});
        std::vector<HingeJoint2D*> made;
        made.reserve(3);
        // The hinges go on before the handle has a body; the build scope puts off making their
        // joints, which is what allows this order.
        for (int i = 0; i < 3; ++i) made.push_back(handle->AddComponent<HingeJoint2D>());
        handle->AddComponent<Rigidbody2D>();
        handle->AddComponent<BoxCollider2D>();
        // Hand i sits at (i - 1, 1). The handle is at the origin, so the same numbers serve as its
        // local anchor and each joint pins a hand by its centre.
        for (int i = 0; i < 3; ++i) {
            hands.push_back(s.Ball("hand" + std::to_string(i), {static_cast<float>(i) - 1.0f, 1}, 0.1f));
            made[static_cast<size_t>(i)]->SetConnectedBody(hands.back());
            made[static_cast<size_t>(i)]->anchor = {static_cast<float>(i) - 1.0f, 1};
        }
        EXPECT_FALSE(made[0]->isJointActive());
    }
    std::vector<HingeJoint2D*> hinges;
    handle->GetComponents(hinges);
    ASSERT_EQ(hinges.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hinges[i]->connectedBody(), hands[i]);
        EXPECT_TRUE(hinges[i]->isJointActive());
        EXPECT_EQ(hinges[i]->joint()->GetBodyA(), hands[i]->body());
    }
    s.Steps(50);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Vector2::Distance(hands[i]->position(),
                                      handle->transform().TransformPoint(hinges[i]->anchor).xy()),
                    0.0f, 0.02f);
    }
}

TEST(HingeJoint2D, EnableCollisionReachesTheJoint) {
    PendulumScene s;
    EXPECT_FALSE(s.hinge->joint()->GetCollideConnected());
    // Box2D takes this flag when a joint is created and has no setter for it, so the change needs
    // a new joint. That is why joint() is asked again below instead of keeping the earlier
    // pointer.
    s.hinge->enableCollision = true;
    s.world->SyncTransforms();
    ASSERT_TRUE(s.hinge->isJointActive());
    EXPECT_TRUE(s.hinge->joint()->GetCollideConnected());
}
