/*
 * Checks the state of keys frame by frame, what losing window focus does to everything held, and
 * how long a quit request lasts. A key has a held level and two edges, Down and Up, which last
 * until the next BeginFrame; the helpers read all three and compare them with an expected triple.
 * Events change the state as soon as they are injected, and an event that does not change the
 * level sets no edge.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"

namespace engine {
namespace {

// The three answers are separate: a press gives held and down, while a tap inside one frame gives
// both edges without held.
struct KeyState {
    bool held;
    bool down;
    bool up;
};

KeyState Read(const Input& input, Key key) {
    return {input.GetKey(key), input.GetKeyDown(key), input.GetKeyUp(key)};
}

// The text in when goes into each failure message, because a failure is reported at a line in this
// shared helper and would not show which step of the test it came from.
void ExpectState(const Input& input, Key key, KeyState expected, const char* when) {
    const KeyState s = Read(input, key);
    EXPECT_EQ(s.held, expected.held) << when << ": held";
    EXPECT_EQ(s.down, expected.down) << when << ": down";
    EXPECT_EQ(s.up, expected.up) << when << ": up";
}

TEST(InputKeyboard, PressHoldReleaseAcrossFrames) {
    Input input;
    input.BeginFrame();
    input.InjectKey(Key::Right, true);
    ExpectState(input, Key::Right, {true, true, false}, "frame of press");

    input.BeginFrame();
    ExpectState(input, Key::Right, {true, false, false}, "held frame");

    input.BeginFrame();
    input.InjectKey(Key::Right, false);
    ExpectState(input, Key::Right, {false, false, true}, "frame of release");

    input.BeginFrame();
    ExpectState(input, Key::Right, {false, false, false}, "after release");
}

TEST(InputKeyboard, PressAndReleaseInOneFrameReportsBothEdges) {
    Input input;
    input.BeginFrame();
    input.InjectKey(Key::Space, true);
    input.InjectKey(Key::Space, false);
    // The level ends up released, but both edges are kept, so a tap shorter than a frame is not
    // lost to code that polls once per frame.
    ExpectState(input, Key::Space, {false, true, true}, "tap frame");
    input.BeginFrame();
    ExpectState(input, Key::Space, {false, false, false}, "next frame");
}

TEST(InputKeyboard, RepeatedDownWhileHeldIsNotANewPress) {
    Input input;
    input.BeginFrame();
    input.InjectKey(Key::D, true);
    input.BeginFrame();
    // Keyboards repeat the down event while a key is held. Only a change from up to down makes an
    // edge, otherwise holding a key would fire its action again and again.
    input.InjectKey(Key::D, true);
    ExpectState(input, Key::D, {true, false, false}, "repeat");
    // A release without a press (key held before the window opened) is ignored too.
    input.InjectKey(Key::A, false);
    ExpectState(input, Key::A, {false, false, false}, "stray release");
}

// None and Count are not real keys: an event for None is ignored, and both read as not held, so a
// query with either needs no check by the caller.
TEST(InputKeyboard, KeysAreIndependentAndNoneIsIgnored) {
    Input input;
    input.BeginFrame();
    input.InjectKey(Key::W, true);
    input.InjectKey(Key::None, true);
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetKey(Key::S));
    EXPECT_FALSE(input.GetKey(Key::None));
    EXPECT_FALSE(input.GetKey(Key::Count));
}

TEST(InputFocus, LosingFocusReleasesEverythingHeld) {
    Input input;
    input.InjectGamepadConnected(3, "pad");
    input.BeginFrame();
    input.InjectKey(Key::Right, true);
    input.InjectMouseButton(MouseButton::Left, true, 10, 10);
    input.InjectPointer(1, 50, 50, PointerPhase::Down);
    input.InjectGamepadButton(3, GamepadButton::X, true);
    input.InjectAxis(3, GamepadAxis::RightTrigger, 1.0f);
    EXPECT_TRUE(input.hasFocus());

    input.BeginFrame();
    // No release events are injected in this frame; the focus loss alone has to produce them for
    // the key, the mouse button, both contacts and the pad.
    input.InjectFocus(false);
    EXPECT_FALSE(input.hasFocus());
    EXPECT_TRUE(input.focusLost());
    ExpectState(input, Key::Right, {false, false, true}, "key after focus loss");
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    // The two contacts are the held mouse button and touch 1, which stay listed for the frame in
    // which they end.
    ASSERT_EQ(input.pointerCount(), 2);
    EXPECT_TRUE(input.GetPointer(0).releasedThisFrame);
    EXPECT_TRUE(input.GetPointer(1).releasedThisFrame);
    EXPECT_FALSE(input.GetGamepadButton(GamepadButton::X));
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::X));
    EXPECT_EQ(input.GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);

    input.BeginFrame();
    EXPECT_FALSE(input.focusLost()) << "an edge of one frame";
    EXPECT_FALSE(input.hasFocus());
    EXPECT_EQ(input.pointerCount(), 0);
    // The key-up that the other window swallowed might still arrive; it changes nothing.
    input.InjectKey(Key::Right, false);
    EXPECT_FALSE(input.GetKeyUp(Key::Right));

    input.InjectFocus(true);
    EXPECT_TRUE(input.hasFocus());
    EXPECT_TRUE(input.focusGained());
    EXPECT_FALSE(input.focusLost());
}

TEST(InputFocus, RepeatedFocusEventsAreNotNewEdges) {
    Input input;
    input.BeginFrame();
    // Input starts out focused, so this event changes nothing and gives no edge.
    input.InjectFocus(true);
    EXPECT_FALSE(input.focusGained());
    input.InjectFocus(false);
    input.BeginFrame();
    // BeginFrame has ended the edge of the first loss, and a second loss in a row must not raise
    // it again.
    input.InjectFocus(false);
    EXPECT_FALSE(input.focusLost());
}

// Unlike the focus edges, the request outlives BeginFrame, so a loop that checks it late still
// sees it; only ClearQuitRequest takes it back.
TEST(InputQuit, StaysRequestedUntilCleared) {
    Input input;
    EXPECT_FALSE(input.quitRequested());
    input.InjectQuit();
    input.BeginFrame();
    EXPECT_TRUE(input.quitRequested());
    input.ClearQuitRequest();
    EXPECT_FALSE(input.quitRequested());
}

}  // namespace
}  // namespace engine
