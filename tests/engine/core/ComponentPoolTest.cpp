/*
 * Exercises a pool that builds scene objects from a template function, lends out the component
 * found on them and takes it back for reuse. The fixture gives each test a scene, a holder object
 * that parents the pooled members, and a pool that builds through MakeShot. Tests prewarm, get and
 * release members, then compare the pool's own bookkeeping with the active state of the objects in
 * the scene. Hooks have to be set before the calls they are meant to observe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentPool.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "support/allocation/AllocationCounter.hpp"

using namespace engine;
using testing_support::AllocationCounter;

namespace {

// A pooled shot: counts how often it wakes and sleeps, and remembers what it was told.
class Shot : public Component {
public:
    int enables = 0;
    int disables = 0;
    int damage = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// Builds "Shot" with a child "Trail", the way projectile templates look.
GameObject* MakeShot(Scene& scene, Transform* parent) {
    // The Shot sits on the root because the pool looks for its component on the object the
    // template returns; the child makes each member count as two scene objects.
    GameObject* root = scene.CreateObject("Shot", parent);
    root->AddComponent<Shot>();
    scene.CreateObject("Trail", root);
    return root;
}

class ComponentPoolTest : public ::testing::Test {
protected:
    ComponentPoolTest() : holder(scene.CreateObject("Pools")), pool(scene, MakeShot, &holder->transform()) {}

    // Declaration order matters: the holder is created in the scene and the pool takes both, so
    // they must be initialised in this order. Destruction runs in reverse, so the pool goes while
    // its scene still exists.
    Scene scene;
    GameObject* holder;
    ComponentPool<Shot> pool;
};

TEST_F(ComponentPoolTest, PrewarmBuildsFreeMembersSwitchedOff) {
    pool.Prewarm(3);
    ASSERT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.freeCount(), 3);
    EXPECT_EQ(holder->childCount(), 3);
    for (Shot* s : pool.members()) {
        EXPECT_FALSE(s->gameObject()->activeSelf());
        EXPECT_EQ(s->transform()->parent(), &holder->transform());
    }
    pool.Prewarm(2);  // never shrinks, never builds past what was asked
    pool.Prewarm(3);
    EXPECT_EQ(pool.size(), 3);
}

TEST_F(ComponentPoolTest, GetHandsOutTheLowestFreeMemberAndReleaseTakesItBack) {
    std::vector<std::string> calls;
    pool.onGet = [&](Shot& s) { calls.push_back(s.gameObject()->activeSelf() ? "get on" : "get off"); };
    pool.onRelease = [&](Shot& s) {
        calls.push_back(s.gameObject()->activeSelf() ? "release on" : "release off");
    };
    pool.Prewarm(3);
    // A copy of the member list, taken before any Get, fixes the order that the handed-out
    // pointers are compared with.
    const std::vector<Shot*> members = pool.members();

    Shot* a = pool.Get();
    Shot* b = pool.Get();
    EXPECT_EQ(a, members[0]);
    EXPECT_EQ(b, members[1]);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(pool.IsInUse(a));
    EXPECT_EQ(pool.inUseCount(), 2);

    EXPECT_TRUE(pool.Release(a));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(pool.IsInUse(a));
    EXPECT_FALSE(pool.Release(a)) << "a second release must not free it twice";
    // This Shot lives on the stack and never belonged to the pool, so it is refused just as null
    // is.
    Shot stranger;
    EXPECT_FALSE(pool.Release(&stranger));
    EXPECT_FALSE(pool.Release(nullptr));

    EXPECT_EQ(pool.Get(), a);  // reused, not rebuilt
    EXPECT_EQ(pool.size(), 3);
    // The hooks see the member switched on, on the way out and on the way back.
    EXPECT_EQ(calls, (std::vector<std::string>{"get on", "get on", "release on", "get on"}));
}

TEST_F(ComponentPoolTest, GrowsOnlyWhenEveryMemberIsInUseAndKeepsPointersStable) {
    int created = 0;
    // The counter is read before it is raised, so the two prewarmed members become "Shot 0" and
    // "Shot 1" and the first grown one "Shot 2".
    pool.onCreate = [&](Shot& s) { s.gameObject()->name = "Shot " + std::to_string(created++); };
    pool.Prewarm(2);
    Shot* first = pool.Get();
    first->damage = 7;
    Shot* second = pool.Get();
    EXPECT_EQ(pool.size(), 2);

    Shot* third = pool.Get();  // all busy: now it grows
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(third->gameObject()->name, "Shot 2");
    EXPECT_TRUE(third->gameObject()->activeSelf());
    // Nothing is free here, so each call adds one member: 3 + 40 = 43. The pointer and damage of
    // the first must survive that.
    for (int i = 0; i < 40; ++i) pool.Get();  // many more growths move the pool's own buffers
    EXPECT_EQ(pool.size(), 43);
    EXPECT_EQ(pool.members()[0], first);
    EXPECT_EQ(first->damage, 7);
    EXPECT_EQ(first->gameObject()->name, "Shot 0");

    pool.Release(second);
    EXPECT_EQ(pool.Get(), second);  // a free member beats growth
    EXPECT_EQ(pool.size(), 43);
    EXPECT_EQ(created, 43);
}

TEST_F(ComponentPoolTest, MembersThatSetThemselvesUpAreHandedOutSwitchedOff) {
    // With this off, Get leaves switching on to the caller, so use has to be tracked apart from
    // the active flag.
    pool.activateOnGet = false;
    pool.Prewarm(1);
    Shot* s = pool.Get();
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_TRUE(pool.IsInUse(s));
    EXPECT_NE(pool.Get(), s) << "handed out is in use, switched on or not";
}

TEST_F(ComponentPoolTest, ReleaseIfAndReleaseAllTakeBackOnlyMembersInUse) {
    pool.Prewarm(4);
    // Members 0, 1 and 2 get damage 0, 1 and 2 while member 3 stays free. ReleaseIf then takes
    // back member 1, which leaves two for ReleaseAll.
    for (int i = 0; i < 3; ++i) pool.Get()->damage = i;
    EXPECT_EQ(pool.ReleaseIf([](const Shot& s) { return s.damage == 1; }), 1);
    EXPECT_FALSE(pool.members()[1]->gameObject()->activeSelf());
    EXPECT_TRUE(pool.members()[2]->gameObject()->activeSelf());
    EXPECT_EQ(pool.ReleaseAll(), 2);
    EXPECT_EQ(pool.inUseCount(), 0);
    for (Shot* s : pool.members()) EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(pool.ReleaseAll(), 0);
}

TEST_F(ComponentPoolTest, ClearDestroysEveryMemberAndTheNextGetBuildsAfresh) {
    // The baseline already includes the holder object, which Clear must leave alone.
    const size_t empty = scene.objectCount();
    pool.Prewarm(3);
    pool.Get();
    EXPECT_EQ(scene.objectCount(), empty + 6);  // each shot is a root and its trail
    pool.Clear();
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.inUseCount(), 0);
    // The pool forgets its members at once, but destroyed objects leave the scene's count at the
    // end of a frame, so one has to run before counting.
    scene.Step(1);
    EXPECT_EQ(scene.objectCount(), empty);
    Shot* fresh = pool.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool.size(), 1);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
}

TEST_F(ComponentPoolTest, APoolWithoutAWorkingTemplateHandsOutNothing) {
    std::vector<std::string> errors;
    // The sink captures the local vector by reference, so it must be replaced before this test
    // returns.
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    ComponentPool<Shot> untemplated;
    EXPECT_EQ(untemplated.Get(), nullptr);
    // This template does build an object, but one without a Shot, so the pool cannot use it.
    ComponentPool<Shot> wrong(scene,
                              [](Scene& s, Transform* parent) { return s.CreateObject("Rock", parent); });
    EXPECT_EQ(wrong.Get(), nullptr);
    wrong.Prewarm(2);
    EXPECT_EQ(wrong.size(), 0);
    Log::SetSink({});
    // One error for each of the two Get calls and one for Prewarm(2), which reports once and not
    // once per member asked for.
    EXPECT_EQ(errors.size(), 3u);
    scene.Step(1);
    EXPECT_EQ(scene.Find("Rock"), nullptr) << "a failed build leaves nothing behind";
}

TEST_F(ComponentPoolTest, SwitchingMembersOnAndOffWakesAndSleepsTheirComponents) {
    pool.Prewarm(1);
    Shot* s = pool.members()[0];
    EXPECT_EQ(s->enables, s->disables) << "a prewarmed member sleeps";
    const int before = s->enables;
    // The pool has a single member, so both rounds reuse the same Shot and each adds one wake and
    // one sleep.
    pool.Release(pool.Get());
    pool.Release(pool.Get());
    EXPECT_EQ(s->enables - before, 2);
    EXPECT_EQ(s->disables - before, 2);
}

TEST_F(ComponentPoolTest, GetAndReleaseAllocateNothingAfterWarmUp) {
    int handedOut = 0;
    pool.onGet = [&](Shot& s) { s.damage = ++handedOut; };
    pool.onRelease = [&](Shot& s) { s.damage = 0; };
    pool.Prewarm(16);
    std::vector<Shot*> live;
    // Reserved up front so that push_back inside the counted block does not allocate and spoil the
    // count.
    live.reserve(16);
    long allocations = 0;
    {
        const AllocationCounter counting;
        for (int round = 0; round < 50; ++round) {
            for (int i = 0; i < 16; ++i) live.push_back(pool.Get());
            // In the first round damage runs from 1 to 16, so this frees 3, 6, 9, 12 and 15. The
            // loop below then releases those a second time, which the pool turns down.
            pool.ReleaseIf([](const Shot& s) { return s.damage % 3 == 0; });
            for (Shot* s : live) pool.Release(s);
            live.clear();
        }
        // The count is read while the counter is still in scope.
        allocations = counting.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(pool.size(), 16);
    // 50 rounds of 16 gets make 800 hand-outs.
    EXPECT_EQ(handedOut, 800);
}

}  // namespace
