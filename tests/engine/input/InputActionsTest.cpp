/*
 * Checks how keys, pad buttons, axes, virtual sources and overrides are combined into named
 * actions with a held state and down and up edges. The fixture loads one binding table and
 * connects one pad, and its Frame helper runs a frame in the order the input code needs:
 * BeginFrame, then events, then Resolve. Tests inject events in such frames and compare the
 * answers for an action afterwards. The last test copies the edges of one Input into another and
 * expects both to give the same answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/input/TestBindingTable.hpp"

namespace engine {
namespace {

// Injected pad events must carry the same id that SetUp connects.
constexpr GamepadId kPad = 11;

class InputActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto errors = input.actions().LoadDefaults(testing::kGameBindings);
        // Stops the test on a bad binding table and shows its first error; without the bindings
        // the later checks would fail for misleading reasons.
        ASSERT_TRUE(errors.empty()) << errors.front();
        input.InjectGamepadConnected(kPad, "pad");
        throttle = input.actions().Find("Throttle");
        ASSERT_TRUE(throttle.isValid());
    }

    // One frame: edges cleared, events in, actions resolved.
    void Frame(const std::function<void()>& events = {}) {
        input.BeginFrame();
        // An empty function stands for a frame without events. Calling an empty std::function
        // would throw, hence the check.
        if (events) events();
        input.Resolve();
    }

    // Ids run from 0 to actionCount() - 1, so this can visit each action. Comparing the whole set
    // also catches a source that holds an action it should not.
    std::set<std::string> HeldActions() const {
        std::set<std::string> held;
        for (int i = 0; i < input.actions().actionCount(); ++i) {
            if (input.GetAction(ActionId{i})) held.insert(input.actions().actionName(ActionId{i}));
        }
        return held;
    }

    // The three answers for one action in one frame, in the order held, down, up. A tap within a
    // frame is {false, true, true}.
    struct Edges {
        bool held, down, up;
        bool operator==(const Edges&) const = default;
    };
    Edges ThrottleEdges() const {
        return {input.GetAction(throttle), input.GetActionDown(throttle), input.GetActionUp(throttle)};
    }

    Input input;
    // Looked up once in SetUp, so most checks go by id and not by name.
    ActionId throttle;
};

TEST_F(InputActionsTest, EachKindOfSourceHoldsItsActions) {
    // One source may hold several actions, as the Right key does with Throttle and MenuRight.
    // Stick up is a negative Y value. The functions take the Input as a parameter, so the table
    // itself captures nothing.
    const struct {
        const char* label;
        std::function<void(Input&)> press;
        std::function<void(Input&)> release;
        // An empty set means that the press is too weak to hold anything.
        std::set<std::string> held;
    } cases[] = {
        {"key Right",
         [](Input& in) { in.InjectKey(Key::Right, true); },
         [](Input& in) { in.InjectKey(Key::Right, false); },
         {"Throttle", "MenuRight"}},
        {"key D",
         [](Input& in) { in.InjectKey(Key::D, true); },
         [](Input& in) { in.InjectKey(Key::D, false); },
         {"Throttle", "MenuRight"}},
        {"pad X",
         [](Input& in) { in.InjectGamepadButton(kPad, GamepadButton::X, true); },
         [](Input& in) { in.InjectGamepadButton(kPad, GamepadButton::X, false); },
         {"Throttle"}},
        {"right trigger pulled",
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::RightTrigger, 0.7f); },
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::RightTrigger, 0.0f); },
         {"Throttle"}},
        // 0.5 raw is under 0.5 once the dead zone is taken out.
        {"right trigger at half",
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::RightTrigger, 0.5f); },
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::RightTrigger, 0.0f); },
         {}},
        {"left trigger",
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::LeftTrigger, 1.0f); },
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::LeftTrigger, 0.0f); },
         {"Brake"}},
        {"stick up",
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::LeftY, -0.9f); },
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::LeftY, 0.0f); },
         {"MenuUp"}},
        {"stick left",
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::LeftX, -0.9f); },
         [](Input& in) { in.InjectAxis(kPad, GamepadAxis::LeftX, 0.0f); },
         {"MenuLeft"}},
        {"pad Start",
         [](Input& in) { in.InjectGamepadButton(kPad, GamepadButton::Start, true); },
         [](Input& in) { in.InjectGamepadButton(kPad, GamepadButton::Start, false); },
         {"Back", "Pause"}},
        {"pad A",
         [](Input& in) { in.InjectGamepadButton(kPad, GamepadButton::A, true); },
         [](Input& in) { in.InjectGamepadButton(kPad, GamepadButton::A, false); },
         {"Jump", "MenuConfirm"}},
        {"key F12",
         [](Input& in) { in.InjectKey(Key::F12, true); },
         [](Input& in) { in.InjectKey(Key::F12, false); },
         {"Screenshot"}},
        {"touch throttle",
         [](Input& in) { in.actions().SetVirtual("touch.throttle", true); },
         [](Input& in) { in.actions().SetVirtual("touch.throttle", false); },
         {"Throttle"}},
        {"override",
         [](Input& in) { in.actions().SetActionOverride("FirePrimary", true); },
         [](Input& in) { in.actions().SetActionOverride("FirePrimary", false); },
         {"FirePrimary"}},
    };
    for (const auto& c : cases) {
        Frame([&] { c.press(input); });
        EXPECT_EQ(HeldActions(), c.held) << c.label;
        // The cases share one Input, so each has to let go of its source; anything left held would
        // show up in the next case's set.
        Frame([&] { c.release(input); });
        EXPECT_TRUE(HeldActions().empty()) << c.label << " released";
    }
}

// Six sources hold one action. The action is down while at least one of them is, so Down comes
// with the first press and Up with the last release.
TEST_F(InputActionsTest, HeldWhileAnySourceHoldsWithEdgesOnlyAtTheEnds) {
    Frame([&] { input.InjectKey(Key::Right, true); });
    EXPECT_EQ(ThrottleEdges(), (Edges{true, true, false}));

    // Every other source joins in while Right stays down: no new Down.
    Frame([&] {
        input.InjectKey(Key::D, true);
        input.InjectGamepadButton(kPad, GamepadButton::X, true);
        input.InjectAxis(kPad, GamepadAxis::RightTrigger, 1.0f);
        input.actions().SetVirtual("touch.throttle", true);
        input.actions().SetActionOverride(throttle, true);
    });
    EXPECT_EQ(ThrottleEdges(), (Edges{true, false, false}));

    // They let go one by one; only the last release is an Up.
    const std::function<void()> releases[] = {
        [&] { input.InjectKey(Key::Right, false); },
        [&] { input.InjectKey(Key::D, false); },
        [&] { input.InjectGamepadButton(kPad, GamepadButton::X, false); },
        [&] { input.InjectAxis(kPad, GamepadAxis::RightTrigger, 0.0f); },
        [&] { input.actions().SetVirtual("touch.throttle", false); },
    };
    for (const auto& release : releases) {
        // Right, which started the hold, is let go first. The hold must not depend on the source
        // that began it.
        Frame(release);
        EXPECT_EQ(ThrottleEdges(), (Edges{true, false, false}));
    }
    // The override is the sixth and last source, so the action ends here and gives its single Up.
    Frame([&] { input.actions().SetActionOverride(throttle, false); });
    EXPECT_EQ(ThrottleEdges(), (Edges{false, false, true}));
    // A frame without events shows that an edge lasts for one frame.
    Frame();
    EXPECT_EQ(ThrottleEdges(), (Edges{false, false, false}));
}

TEST_F(InputActionsTest, SecondKeyWhileFirstHeldIsNoNewDown) {
    // Up and Space are both bound to Jump, so the second key changes which keys are down but not
    // the state of the action.
    Frame([&] { input.InjectKey(Key::Up, true); });
    EXPECT_TRUE(input.GetActionDown("Jump"));
    Frame([&] { input.InjectKey(Key::Space, true); });
    EXPECT_FALSE(input.GetActionDown("Jump"));
    EXPECT_TRUE(input.GetAction("Jump"));
    // Space still holds Jump, so letting go of the first key gives no Up.
    Frame([&] { input.InjectKey(Key::Up, false); });
    EXPECT_FALSE(input.GetActionUp("Jump"));
    Frame([&] { input.InjectKey(Key::Space, false); });
    EXPECT_TRUE(input.GetActionUp("Jump"));
}

// Comparing the state at the end of two frames would miss a tap, as it is false both times. The
// press and the release must therefore be remembered inside the frame.
TEST_F(InputActionsTest, TapsShorterThanAFrameReportDownAndUp) {
    const struct {
        const char* label;
        std::function<void(Input&)> tap;
    } cases[] = {
        {"key",
         [](Input& in) {
             in.InjectKey(Key::D, true);
             in.InjectKey(Key::D, false);
         }},
        {"pad button",
         [](Input& in) {
             in.InjectGamepadButton(kPad, GamepadButton::X, true);
             in.InjectGamepadButton(kPad, GamepadButton::X, false);
         }},
        {"virtual",
         [](Input& in) {
             in.actions().SetVirtual("touch.throttle", true);
             in.actions().SetVirtual("touch.throttle", false);
         }},
        {"override",
         [](Input& in) {
             in.actions().SetActionOverride("Throttle", true);
             in.actions().SetActionOverride("Throttle", false);
         }},
    };
    for (const auto& c : cases) {
        Frame([&] { c.tap(input); });
        // Not held at the end of the frame, yet both edges are reported.
        EXPECT_EQ(ThrottleEdges(), (Edges{false, true, true})) << c.label;
        Frame();
        EXPECT_EQ(ThrottleEdges(), (Edges{false, false, false})) << c.label << " next frame";
    }
}

TEST_F(InputActionsTest, ResolvingTwiceInAFrameKeepsItsEdges) {
    input.BeginFrame();
    input.InjectKey(Key::Right, true);
    input.actions().SetVirtual("touch.jump", true);
    input.actions().SetVirtual("touch.jump", false);
    input.Resolve();
    // The second call must neither use up the tap nor compare with the state the first call has
    // just stored; either would lose the edges. Throttle checks this for a held key, Jump for a
    // tap.
    input.Resolve();
    EXPECT_EQ(ThrottleEdges(), (Edges{true, true, false}));
    EXPECT_TRUE(input.GetActionDown("Jump"));
    EXPECT_TRUE(input.GetActionUp("Jump"));
}

TEST_F(InputActionsTest, VirtualTapAfterResolveCountsNextFrame) {
    // The touch layer runs in Update, after this frame's actions were resolved.
    Frame();
    input.actions().SetVirtual("touch.duck", true);
    input.actions().SetVirtual("touch.duck", false);
    // The actions of this frame are already settled, so the tap can't be seen yet.
    EXPECT_FALSE(input.GetActionDown("Duck"));
    // The BeginFrame in here must not drop the waiting tap; the Resolve after it turns the tap
    // into both edges.
    Frame();
    EXPECT_TRUE(input.GetActionDown("Duck"));
    EXPECT_TRUE(input.GetActionUp("Duck"));
}

TEST_F(InputActionsTest, UnpluggingAPadReleasesWhatItHeld) {
    Frame([&] { input.InjectGamepadButton(kPad, GamepadButton::X, true); });
    EXPECT_TRUE(input.GetAction(throttle));
    // No release event for X is sent. The disconnect alone has to let the button go, or Throttle
    // would stay held with no pad left to end it.
    Frame([&] { input.InjectGamepadDisconnected(kPad); });
    EXPECT_EQ(ThrottleEdges(), (Edges{false, false, true}));
}

TEST_F(InputActionsTest, DisabledBindingsLeaveOnlyOverrides) {
    // While bindings are off, keys and virtual sources don't reach the actions, but their state is
    // still tracked, as the last check shows.
    input.actions().SetBindingsEnabled(false);
    Frame([&] {
        input.InjectKey(Key::Right, true);
        input.actions().SetVirtual("touch.throttle", true);
    });
    EXPECT_FALSE(input.GetAction(throttle));
    Frame([&] { input.actions().SetActionOverride(throttle, true); });
    // The override is the first source to reach the action, so this frame has a normal Down edge.
    EXPECT_EQ(ThrottleEdges(), (Edges{true, true, false}));
    input.actions().SetBindingsEnabled(true);
    // The override goes in the same frame in which the bindings count again. Right and the touch
    // source are still down, so the action passes from one to the others with no Up and no new
    // Down.
    Frame([&] { input.actions().ClearActionOverrides(); });
    EXPECT_EQ(ThrottleEdges(), (Edges{true, false, false})) << "the key and touch still hold it";
}

TEST_F(InputActionsTest, NamesAndIdsAgreeAndUnknownsReadFalse) {
    Frame([&] { input.InjectKey(Key::P, true); });
    const ActionId pause = input.actions().Find("Pause");
    EXPECT_TRUE(input.GetAction(pause));
    EXPECT_TRUE(input.GetAction("Pause"));
    EXPECT_EQ(input.actions().Define("Pause"), pause) << "defining again returns the same id";
    EXPECT_FALSE(input.actions().Find("pause").isValid()) << "action names are case-sensitive";
    EXPECT_FALSE(input.GetAction("Teleport"));
    // A default id is invalid and 999 lies beyond the defined actions; both read as not held and
    // need no check by the caller.
    EXPECT_FALSE(input.GetActionDown(ActionId{}));
    EXPECT_FALSE(input.GetAction(ActionId{999}));
    EXPECT_EQ(input.actions().actionName(ActionId{999}), "");
    input.actions().SetActionOverride("Teleport", true);  // harmless
    input.actions().SetVirtual("nobody.binds.this", true);
    Frame();
    // Setting an override by an unknown name must not define an action of that name.
    EXPECT_FALSE(input.actions().Find("Teleport").isValid());
}

TEST_F(InputActionsTest, VirtualIdsAvoidLookups) {
    // Found before anything has set it, because loading the bindings already defines the sources
    // they name.
    const VirtualSourceId touch = input.actions().FindVirtual("touch.throttle");
    ASSERT_TRUE(touch.isValid()) << "bindings define their sources";
    Frame([&] { input.actions().SetVirtual(touch, true); });
    EXPECT_TRUE(input.actions().GetVirtual(touch));
    EXPECT_TRUE(input.GetAction(throttle));
    // Releasing an unknown source does not create it.
    input.actions().SetVirtual("never.seen", false);
    EXPECT_FALSE(input.actions().FindVirtual("never.seen").isValid());
}

TEST_F(InputActionsTest, AFrameEdgeAppliedToAnotherInputGivesTheSameAnswers) {
    // What a recorder reads from one game and a playback presses in another, frame by
    // frame: the second must answer held / down / up exactly as the first did.
    const struct {
        const char* label;
        // One entry per frame; an empty one is a frame without events.
        std::vector<std::function<void(Input&)>> frames;
    } cases[] = {
        {"held for three frames",
         {[](Input& in) { in.InjectKey(Key::Right, true); },
          {},
          {},
          [](Input& in) { in.InjectKey(Key::Right, false); }}},
        {"tapped within one frame",
         {[](Input& in) {
              in.InjectKey(Key::Right, true);
              in.InjectKey(Key::Right, false);
          },
          {}}},
        {"two keys of one action, let go one after the other",
         {[](Input& in) { in.InjectKey(Key::Right, true); },
          [](Input& in) { in.InjectKey(Key::D, true); },
          [](Input& in) { in.InjectKey(Key::Right, false); },
          [](Input& in) { in.InjectKey(Key::D, false); },
          {}}},
        {"let go and pressed again within a frame",
         {[](Input& in) { in.InjectKey(Key::Right, true); },
          [](Input& in) {
              in.InjectKey(Key::Right, false);
              in.InjectKey(Key::Right, true);
          },
          [](Input& in) { in.InjectKey(Key::Right, false); }}},
        {"a tap on the touch button",
         {[](Input& in) {
              in.actions().SetVirtual("touch.throttle", true);
              in.actions().SetVirtual("touch.throttle", false);
          },
          {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both are made afresh for each case, so nothing held in one case reaches the next.
        Input played;
        ASSERT_TRUE(played.actions().LoadDefaults(testing::kGameBindings).empty());
        // With bindings off, the applied edges are the only thing that can move the actions in
        // this Input.
        played.actions().SetBindingsEnabled(false);
        Input recorded;
        ASSERT_TRUE(recorded.actions().LoadDefaults(testing::kGameBindings).empty());
        // The id is also used with the played Input. That works because both load the same table,
        // which gives the same names the same ids.
        const ActionId id = recorded.actions().Find("Throttle");
        for (const auto& events : c.frames) {
            recorded.BeginFrame();
            if (events) events(recorded);
            recorded.Resolve();
            played.BeginFrame();
            // The edge is read after the recorder's Resolve, when its frame is settled, and
            // applied between the player's BeginFrame and Resolve, where events belong.
            played.actions().ApplyEdge(id, recorded.actions().EdgeOf(id));
            played.Resolve();
            EXPECT_EQ(played.GetAction(id), recorded.GetAction(id));
            EXPECT_EQ(played.GetActionDown(id), recorded.GetActionDown(id));
            EXPECT_EQ(played.GetActionUp(id), recorded.GetActionUp(id));
        }
    }
    Frame([&] {
        input.InjectKey(Key::Right, true);
        input.InjectKey(Key::Right, false);
    });
    // Held alone can't tell a tap from an idle frame, so a tap has an edge value of its own. An
    // invalid id gives None.
    EXPECT_EQ(input.actions().EdgeOf(throttle), ActionEdge::Tap);
    EXPECT_EQ(input.actions().EdgeOf(ActionId{}), ActionEdge::None);
}

}  // namespace
}  // namespace engine
