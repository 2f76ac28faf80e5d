/*
 * Checks named delayed calls that a component schedules on itself and the scene fires as its
 * frames advance. Delays run on scaled time, so a test moves the clock with Step or Frame and then
 * looks at what the callbacks changed. Each pending call belongs to the component that made it,
 * which decides what cancelling or destroying affects.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"

using namespace engine;

TEST(Invoke, FiresOnceAfterItsDelayInScaledTime) {
    Scene scene;
    auto* c = scene.CreateObject("c")->AddComponent<Component>();
    int fired = 0;
    double firedAt = -1;
    c->Invoke("ResetDealDamage", 0.1f, [&] {
        ++fired;
        firedAt = scene.time.time;
    });
    EXPECT_TRUE(c->IsInvoking("ResetDealDamage"));
    scene.Step(5, 0.016f);  // 0.08 s
    EXPECT_EQ(fired, 0);
    // The seventh frame reaches 0.112 s, the first time past the delay. The many frames after it
    // show that the call does not repeat.
    scene.Step(60, 0.016f);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAt, 0.1);
    // A call can be late by up to one 0.016 s frame; the extra 0.001 s is slack for rounding.
    EXPECT_LT(firedAt, 0.1 + 0.017);
    EXPECT_FALSE(c->IsInvoking("ResetDealDamage"));
}

TEST(Invoke, WaitsWhileTimeIsFrozen) {
    Scene scene;
    auto* c = scene.CreateObject("c")->AddComponent<Component>();
    int fired = 0;
    scene.time.timeScale = 0.0f;
    c->Invoke("X", 0.05f, [&] { ++fired; });
    scene.Step(100);
    EXPECT_EQ(fired, 0);
    scene.time.timeScale = 1.0f;
    scene.Step(10);
    EXPECT_EQ(fired, 1);
}

TEST(Invoke, SurvivesDeactivationButNotDestruction) {
    Scene scene;
    auto* a = scene.CreateObject("a")->AddComponent<Component>();
    auto* b = scene.CreateObject("b")->AddComponent<Component>();
    int firedA = 0;
    int firedB = 0;
    a->Invoke("DelayExplode", 0.1f, [&] { ++firedA; });
    b->Invoke("DelayExplode", 0.1f, [&] { ++firedB; });
    a->gameObject()->SetActive(false);
    scene.Destroy(b->gameObject());
    scene.Step(20);
    EXPECT_EQ(firedA, 1);
    EXPECT_EQ(firedB, 0);
}

TEST(Invoke, CancelByNameLeavesOtherNamesAndOwners) {
    Scene scene;
    auto* a = scene.CreateObject("a")->AddComponent<Component>();
    auto* b = scene.CreateObject("b")->AddComponent<Component>();
    int x = 0;
    a->Invoke("DelayReleaseDodge", 0.3f, [&] { x += 1; });
    // This name begins with the cancelled one, so cancelling has to match whole names. The
    // survivors add 10 + 100 = 110.
    a->Invoke("DelayReleaseDodge2", 0.3f, [&] { x += 10; });
    b->Invoke("DelayReleaseDodge", 0.3f, [&] { x += 100; });
    a->CancelInvoke("DelayReleaseDodge");
    scene.Step(30);
    EXPECT_EQ(x, 110);
}

TEST(Invoke, CallScheduledFromACallWaitsForItsOwnDelay) {
    Scene scene;
    auto* a = scene.CreateObject("a")->AddComponent<Component>();
    int chain = 0;
    a->Invoke("First", 0.0f, [&] {
        ++chain;
        // Even with no delay, a call made while calls are firing waits for the next frame.
        a->Invoke("Second", 0.0f, [&] { ++chain; });
    });
    scene.Frame(0.016f);
    EXPECT_EQ(chain, 1);
    scene.Frame(0.016f);
    EXPECT_EQ(chain, 2);
}
