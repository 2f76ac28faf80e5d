/*
 * Drives the gamepad side of Input with injected events and checks which pad is active, how button
 * edges appear, how dead zones shape raw axis values and which device was used last. Injected
 * events take effect at once, so the queries are read straight after them without Resolve, and
 * BeginFrame ends the one-frame edges. Axis reads without a pad id use the active pad, whereas
 * IsAxisBeyond also takes other pads into account.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.hpp"

namespace engine {
namespace {

TEST(InputGamepad, ConnectAndDisconnectByInjection) {
    Input input;
    input.BeginFrame();
    EXPECT_EQ(input.activeGamepad(), kNoGamepad);
    input.InjectGamepadConnected(7, "Pad Seven");
    input.InjectGamepadConnected(9, "Pad Nine");
    input.InjectGamepadConnected(7, "again");  // SDL announces pads present at start twice
    // A repeated id adds no second entry and does not rename the first, and the list keeps the
    // order of connection.
    ASSERT_EQ(input.gamepads().size(), 2u);
    EXPECT_EQ(input.gamepads()[0].id, 7);
    EXPECT_EQ(input.gamepads()[0].name, "Pad Seven");
    EXPECT_EQ(input.gamepads()[1].id, 9);
    EXPECT_TRUE(input.gamepadConnectedThisFrame());
    EXPECT_EQ(input.activeGamepad(), 7) << "the first pad is active until another is used";

    input.BeginFrame();
    EXPECT_FALSE(input.gamepadConnectedThisFrame());
    input.InjectGamepadDisconnected(7);
    EXPECT_TRUE(input.gamepadDisconnectedThisFrame());
    EXPECT_FALSE(input.isGamepadConnected(7));
    ASSERT_EQ(input.gamepads().size(), 1u);
    EXPECT_EQ(input.gamepads()[0].id, 9);
    // When the active pad leaves, the role passes to the pad that remains; with none left it
    // becomes kNoGamepad.
    EXPECT_EQ(input.activeGamepad(), 9);

    input.InjectGamepadDisconnected(42);  // never connected
    input.InjectGamepadDisconnected(9);
    EXPECT_TRUE(input.gamepads().empty());
    EXPECT_EQ(input.activeGamepad(), kNoGamepad);
}

TEST(InputGamepad, ButtonEdgesPerPadAndOnAnyPad) {
    Input input;
    input.InjectGamepadConnected(1, "one");
    input.InjectGamepadConnected(2, "two");
    input.BeginFrame();
    input.InjectGamepadButton(2, GamepadButton::A, true);
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::A));
    EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::A, 2));
    // The pad id narrows the query: the press on pad 2 shows without an id and for pad 2, but not
    // for pad 1.
    EXPECT_FALSE(input.GetGamepadButton(GamepadButton::A, 1));
    EXPECT_EQ(input.activeGamepad(), 2);

    input.BeginFrame();
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::A));
    EXPECT_FALSE(input.GetGamepadButtonDown(GamepadButton::A));
    input.InjectGamepadButton(2, GamepadButton::A, false);
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::A));
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::A, 2));
    EXPECT_FALSE(input.GetGamepadButtonUp(GamepadButton::A, 1));

    // An event for an id that was never connected is dropped and does not create a pad.
    input.InjectGamepadButton(5, GamepadButton::B, true);  // no such pad
    EXPECT_FALSE(input.GetGamepadButton(GamepadButton::B));
}

// Past the dead zone the value is rescaled to start from 0 again, as (raw - zone) / (1 - zone).
// With a zone of 0.1, a raw 0.55 gives 0.45 / 0.9 = 0.5 and a raw 0.1 gives 0, so there is no jump
// at the edge. Values above 1 are clamped to 1, and negative ones read as 0.
TEST(InputGamepad, TriggerDeadZoneAndRescale) {
    Input input;
    input.InjectGamepadConnected(1, "pad");
    input.SetTriggerDeadZone(0.1f);
    const struct {
        float raw;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.55f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases) {
        input.InjectAxis(1, GamepadAxis::RightTrigger, c.raw);
        EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::RightTrigger), c.expected, 1e-5f) << c.raw;
    }
}

// The dead zone applies to the length of the stick vector, and the direction is kept. For (0.18,
// 0.18) the length is about 0.2546, which rescales to 0.0546 / 0.8 = 0.068, or about 0.048 on each
// axis. For (1, 1) the length is clamped to 1, which leaves about 0.707 on each.
TEST(InputGamepad, StickDeadZoneIsRoundAcrossBothAxes) {
    Input input;
    input.InjectGamepadConnected(1, "pad");
    input.SetStickDeadZone(0.2f);
    const struct {
        float x, y;
        float expectedX, expectedY;
    } cases[] = {
        {0.15f, 0.0f, 0.0f, 0.0f},
        // Inside on each axis alone, outside together: a diagonal still moves.
        {0.18f, 0.18f, 0.18f / 0.254558f * (0.254558f - 0.2f) / 0.8f,
         0.18f / 0.254558f * (0.254558f - 0.2f) / 0.8f},
        {-1.0f, 0.0f, -1.0f, 0.0f},
        {0.6f, 0.0f, 0.5f, 0.0f},
        // A square gate's corner is clipped to the unit circle.
        {1.0f, 1.0f, std::sqrt(0.5f), std::sqrt(0.5f)},
    };
    for (const auto& c : cases) {
        // Both axes are set in each case because raw values persist between cases, and either one
        // changes the length and so the result of the other.
        input.InjectAxis(1, GamepadAxis::LeftX, c.x);
        input.InjectAxis(1, GamepadAxis::LeftY, c.y);
        EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::LeftX), c.expectedX, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::LeftY), c.expectedY, 1e-4f) << c.x << "," << c.y;
    }
    EXPECT_EQ(input.GetGamepadAxis(GamepadAxis::RightX), 0.0f) << "the other stick is untouched";
}

TEST(InputGamepad, AxisQueriesFollowTheActivePad) {
    Input input;
    input.InjectGamepadConnected(1, "one");
    input.InjectGamepadConnected(2, "two");
    input.InjectAxis(1, GamepadAxis::LeftX, 0.3f);  // too little to count as use
    // Full deflection counts as use, so pad 2 takes over although pad 1 connected first.
    input.InjectAxis(2, GamepadAxis::LeftX, -1.0f);
    EXPECT_EQ(input.activeGamepad(), 2);
    EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::LeftX), -1.0f, 1e-5f);
    // The raw 0.3 reads as 0.125 = (0.3 - 0.2) / 0.8, which is the rescaling with a default stick
    // dead zone of 0.2.
    EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::LeftX, 1), 0.125f, 1e-5f);
    EXPECT_TRUE(input.IsAxisBeyond(GamepadAxis::LeftX, false, -0.5f));
    EXPECT_TRUE(input.IsAxisBeyond(GamepadAxis::LeftX, true, 0.1f)) << "pad 1 counts too";
    EXPECT_FALSE(input.IsAxisBeyond(GamepadAxis::LeftX, true, 0.5f));
    // An unknown pad id reads as a centred axis instead of failing.
    EXPECT_EQ(input.GetGamepadAxis(GamepadAxis::LeftX, 99), 0.0f);
}

TEST(InputGamepad, LastUsedDeviceFollowsThePlayerAndReturnsWhenPadsLeave) {
    Input input;
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Keyboard);
    input.BeginFrame();
    input.InjectPointer(1, 5, 5, PointerPhase::Down);
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Pointer);
    input.InjectGamepadConnected(3, "pad");
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Pointer) << "plugging in is not playing";
    input.InjectAxis(3, GamepadAxis::LeftX, 0.1f);
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Pointer) << "stick drift is not playing";
    input.InjectGamepadButton(3, GamepadButton::A, true);
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Gamepad);
    // With its only pad gone, the last used device falls back to the one in use before the pad,
    // here the pointer.
    input.InjectGamepadDisconnected(3);
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Pointer);

    input.InjectGamepadConnected(4, "pad");
    input.InjectAxis(4, GamepadAxis::RightTrigger, 0.9f);
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Gamepad);
    // Pad 4 is still connected; a key press alone is enough to switch the device.
    input.InjectKey(Key::Space, true);
    EXPECT_EQ(input.lastUsedDevice(), InputDevice::Keyboard);
}

// Rumble returns false both with no pad at all and with a pad that exists only through injection,
// so callers must not take a connected pad as proof that it can rumble.
TEST(InputGamepad, RumbleNeedsAStartedPad) {
    Input input;
    EXPECT_FALSE(input.Rumble(0.5f, 0.5f, 100));
    input.InjectGamepadConnected(1, "injected");
    EXPECT_FALSE(input.Rumble(0.5f, 0.5f, 100)) << "an injected pad has no motor";
}

}  // namespace
}  // namespace engine
