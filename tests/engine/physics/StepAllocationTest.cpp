#include <gtest/gtest.h>

#include <vector>

#include "PhysicsScene.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "support/allocation/AllocationCounter.hpp"

using namespace physics_test;
using testing_support::AllocationCounter;

namespace {

// Bounces through a trigger over and over, so pairs begin and end every few steps.
class TriggerCounter : public Component {
public:
    int calls = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++calls; }
    void OnTriggerStay2D(Collider2D*) override { ++calls; }
    void OnTriggerExit2D(Collider2D*) override { ++calls; }
};

class Bouncer : public Component {
public:
    Rigidbody2D* body = nullptr;
    void FixedUpdate() override {
        if (body->position().y < 0.5f) body->SetVelocity({0, 6});
    }
};

// Rocks its body to and fro a little every step, as a drive tilts a bike.
class Tilter : public Component {
public:
    Rigidbody2D* body = nullptr;
    int step = 0;
    void FixedUpdate() override { body->SetRotation(static_cast<float>(step++ % 20 - 10) * 0.5f); }
};

}  // namespace

TEST(StepAllocation, SteadyStepsAndBufferQueriesDoNotAllocate) {
    PhysicsScene s;
    s.Ground()->gameObject()->layer = 1;  // a layer of static shapes alone: its own query tree
    auto* zone = s.StaticBox("zone", {0, 2}, {6, 1});
    zone->isTrigger = true;
    auto* counter = zone->gameObject()->AddComponent<TriggerCounter>();
    for (int i = 0; i < 6; ++i) {
        Rigidbody2D* ball =
            s.Ball("ball", {-2.5f + static_cast<float>(i), 1.0f + 0.3f * static_cast<float>(i)}, 0.2f);
        ball->gameObject()->AddComponent<Bouncer>()->body = ball;
    }
    // A small chain of hinged boxes resting on the ground.
    Rigidbody2D* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        Rigidbody2D* link = s.BoxBody("link", {6.0f + 0.5f * static_cast<float>(i), 0.3f}, {0.4f, 0.2f});
        if (previous != nullptr) {
            auto* hinge = link->gameObject()->AddComponent<HingeJoint2D>();
            hinge->anchor = {-0.25f, 0};
            hinge->SetConnectedBody(previous);
        }
        previous = link;
    }
    // A cart carrying a load, tilted every step.
    Rigidbody2D* cart = s.BoxBody("cart", {-8, 0.5f}, {2, 1});
    Rigidbody2D* load = s.BoxBody("load", {-8, 1.5f}, {0.5f, 1});
    load->SetCarrier(cart);
    cart->gameObject()->AddComponent<Tilter>()->body = cart;
    RaycastHit2D hits[8];
    Collider2D* found[8];
    auto frame = [&] {
        s.Steps(1);
        s.world->RaycastAll({-10, 2}, {1, 0}, 30.0f, hits, 8);
        s.world->OverlapCircleAll({0, 1}, 3.0f, found, 8);
        s.world->Raycast({6, 5}, {0, -1});
        s.world->OverlapBox({7, 0.3f}, {2, 1}, 10.0f);
        s.world->Raycast({2, 5}, {0, -1}, 10.0f, 1u << 1);
        s.world->OverlapCircleAll({2, 0}, 1.0f, found, 8, 1u << 1);
    };
    for (int i = 0; i < 300; ++i) frame();
    const int calls = counter->calls;
    long allocations = 0;
    {
        const AllocationCounter counting;
        for (int i = 0; i < 300; ++i) frame();
        allocations = counting.count();
    }
    EXPECT_GT(counter->calls, calls);  // the callbacks kept coming
    EXPECT_EQ(allocations, 0);
}

// A pooled projectile is switched off when spent and on again for its next shot, which
// builds its collider anew each time: that may not allocate once warmed up.
TEST(StepAllocation, ABoxSwitchedOffAndOnAgainRebuildsWithoutAllocating) {
    PhysicsScene s;
    s.Ground();
    Rigidbody2D* shot = s.BoxBody("shot", {0, 3}, {0.3f, 0.1f});
    GameObject* object = shot->gameObject();
    auto cycle = [&] {
        object->SetActive(false);
        s.Steps(1);
        object->SetActive(true);
        shot->SetPosition({0, 3});
        s.Steps(1);
    };
    for (int i = 0; i < 20; ++i) cycle();
    long allocations = 0;
    {
        const AllocationCounter counting;
        for (int i = 0; i < 100; ++i) cycle();
        allocations = counting.count();
    }
    EXPECT_EQ(allocations, 0);
}
