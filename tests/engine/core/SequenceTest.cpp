/*
 * Checks how a scene starts, resumes, nests and stops coroutine sequences owned by a component.
 * The Host component supplies endless counters and a nested pair, and a few tests write their own
 * sequence as a lambda. Starting a sequence runs its body at once up to the first wait that has
 * something to wait for; from then on the scene's frames drive it. Tests advance the scene, then
 * read back counters or the scene's count of active sequences.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"

using namespace engine;

namespace {

// The counting sequences loop for ever, so something outside them has to end them. Their counts
// are members of the component and can still be read once a sequence is gone.
struct Host : Component {
    int gameTicks = 0;
    int realTicks = 0;
    int steps = 0;
    bool finished = false;

    Sequence CountGame() {
        for (;;) {
            co_await Seconds(0.1);
            ++gameTicks;
        }
    }
    Sequence CountReal() {
        for (;;) {
            co_await RealSeconds(0.1);
            ++realTicks;
        }
    }
    Sequence CountSteps() {
        for (;;) {
            co_await NextFixedStep();
            ++steps;
        }
    }
    Sequence Inner(int* out) {
        co_await NextFrame();
        *out += 1;
        co_await NextFrame();
        *out += 10;
    }
    Sequence Outer(int* out) {
        co_await Inner(out);
        *out += 100;
        finished = true;
    }
};

}  // namespace

TEST(Sequence, RealTimeWaitRunsAtTimeScaleZeroGameTimeDoesNot) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    h->StartSequence(h->CountGame());
    h->StartSequence(h->CountReal());
    scene.time.timeScale = 0.0f;
    // Sixty frames of 1/60 s are one second of real time, so a 0.1 s wait ends 9 or 10 times,
    // depending on rounding and on which frame notices the end.
    scene.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(h->gameTicks, 0);
    EXPECT_GE(h->realTicks, 9);
    EXPECT_LE(h->realTicks, 10);
    scene.time.timeScale = 1.0f;
    scene.Step(60, 1.0f / 60.0f);
    EXPECT_GE(h->gameTicks, 9);
}

TEST(Sequence, StoppedOrDeactivatedOwnerEndsItsSequences) {
    struct Case {
        const char* name;
        void (*end)(Host*);
    };
    const Case cases[] = {
        {"StopAllSequences", [](Host* h) { h->StopAllSequences(); }},
        {"deactivate object", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"deactivate parent", [](Host* h) { h->transform()->parent()->gameObject()->SetActive(false); }},
        {"destroy object", [](Host* h) { h->scene().Destroy(h->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        GameObject* parent = scene.CreateObject("p");
        auto* h = scene.CreateObject("h", parent)->AddComponent<Host>();
        SequenceHandle handle = h->StartSequence(h->CountGame());
        scene.Step(10);
        EXPECT_TRUE(h->IsSequenceRunning(handle));
        const int before = h->gameTicks;
        c.end(h);
        // Read before another frame runs: ending the owner must drop the sequence at once, not at
        // the next update.
        EXPECT_EQ(scene.sequences().activeCount(), 0u);
        // The destroy case skips the reactivation check. Reading h here relies on the component
        // still being in memory right after Destroy.
        if (!h->gameObject()->isDestroyed()) {
            EXPECT_FALSE(h->IsSequenceRunning(handle));
            // A case may have switched off either object, so both are switched on again.
            h->gameObject()->SetActive(true);
            parent->SetActive(true);
            scene.Step(30);
            EXPECT_EQ(h->gameTicks, before);  // reactivating does not revive it
        }
    }
}

TEST(Sequence, StopOneKeepsTheOthers) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    SequenceHandle game = h->StartSequence(h->CountGame());
    h->StartSequence(h->CountReal());
    h->StopSequence(game);
    h->StopSequence(game);  // a second stop of a stale handle is harmless
    scene.Step(30);
    EXPECT_EQ(h->gameTicks, 0);
    EXPECT_GT(h->realTicks, 0);
}

// The first frame adds 1. The second adds 10, which ends Inner, and Outer goes on in that same
// frame to add 100, giving 111.
TEST(Sequence, SubSequenceRunsToItsEndBeforeTheOuterGoesOn) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    int value = 0;
    h->StartSequence(h->Outer(&value));
    EXPECT_EQ(value, 0);
    scene.Frame(0.016f);
    EXPECT_EQ(value, 1);
    scene.Frame(0.016f);
    EXPECT_EQ(value, 111);
    EXPECT_TRUE(h->finished);
    EXPECT_EQ(scene.sequences().activeCount(), 0u);
}

TEST(Sequence, StoppingOuterDestroysAwaitedInner) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    int value = 0;
    SequenceHandle s = h->StartSequence(h->Outer(&value));
    scene.Frame(0.016f);
    // Inner is at its second wait here. If it outlived Outer, the next frame would add 10 and
    // value would read 11.
    h->StopSequence(s);
    scene.Step(5);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(h->finished);
}

TEST(Sequence, NextFixedStepResumesAfterEachPhysicsStep) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    h->StartSequence(h->CountSteps());
    scene.Step(60, 1.0f / 60.0f);
    // One second holds 50 fixed steps of 0.02 s; a wait that resumed once per frame would count
    // 60.
    EXPECT_EQ(h->steps, 50);
}

TEST(Sequence, WaitWhileChecksNowThenEveryFrame) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    bool hold = false;
    int stage = 0;
    // The pointers are parameters because a coroutine copies those into its own frame, while
    // captures would stay behind in the lambda object.
    auto seq = [](bool* holdFlag, int* st) -> Sequence {
        co_await WaitWhile([holdFlag] { return *holdFlag; });
        *st = 1;
        co_await WaitUntil([holdFlag] { return !*holdFlag; });
        *st = 2;
    };
    h->StartSequence(seq(&hold, &stage));
    EXPECT_EQ(stage, 2);  // nothing to wait for: straight through
    hold = true;
    stage = 0;
    h->StartSequence(seq(&hold, &stage));
    scene.Step(3);
    EXPECT_EQ(stage, 0);
    hold = false;
    // One frame passes both waits: WaitWhile sees hold cleared, and WaitUntil is then already true
    // at its first check.
    scene.Frame(0.016f);
    EXPECT_EQ(stage, 2);
}

TEST(Sequence, SequenceStoppingItselfFinishesCleanly) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    int after = 0;
    auto seq = [](Host* host, int* out) -> Sequence {
        co_await NextFrame();
        host->gameObject()->SetActive(false);  // ends this very sequence
        *out = 1;                              // runs on to the next wait
        co_await NextFrame();
        *out = 2;
    };
    h->StartSequence(seq(h, &after));
    // Three frames are enough to get past the second wait and store 2 if the sequence were still
    // alive.
    scene.Step(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene.sequences().activeCount(), 0u);
}

TEST(Sequence, StartOnInactiveObjectIsRefused) {
    Scene scene;
    auto* h = scene.CreateObject("h")->AddComponent<Host>();
    h->gameObject()->SetActive(false);
    EXPECT_FALSE(h->StartSequence(h->CountGame()));
    EXPECT_EQ(scene.sequences().activeCount(), 0u);
}
