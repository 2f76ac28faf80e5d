/*
 * Turns hand-made SDL events into calls on Input and checks the state it reports for keys, text,
 * mouse, touch, controllers and the window. Small builders zero an SDL_Event and fill in the
 * fields for one event type; tests pass these, or events filled in place, to HandleSdlEvent and
 * then read the result through the query methods. The fixture sets a window size before any
 * pointer event, because normalized positions and finger pixels are worked out from it. BeginFrame
 * marks the frame edge, so tests call it again where a per-frame answer such as GetKeyDown or
 * textEntered has to start over.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/input/Input.hpp"

// Events are built by hand: no window, no SDL_Init.
namespace engine {
namespace {

// The pressed state follows from the type, so a type other than SDL_KEYDOWN gives a released key.
// A repeat of 0 is a fresh press; 1 marks the extra key-downs that a held key produces.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    // The layout's key code differs from the position on AZERTY; only the scancode counts.
    e.key.keysym.sym = SDLK_z;
    return e;
}

// x and y are window pixels. Passing SDL_TOUCH_MOUSEID as which makes the event look like one SDL
// derived from a touch.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button mask stays zero, so the event carries a position only, even while a test holds a
// button.
SDL_Event MouseMotionEvent(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels, so x = 0.1 means pixel 100 in
// a window 1000 wide.
SDL_Event FingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// pad is the joystick instance id, which has to match the id the pad was connected under.
SDL_Event ControllerButtonEvent(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// value is the raw SDL reading: sticks span -32768 to 32767, triggers 0 to 32767.
SDL_Event ControllerAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// data1 and data2 hold the width and height for size changes; focus events leave them at 0.
SDL_Event WindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// GoogleTest builds a new fixture for each test, so no key, pointer or pad carries over from one
// test to the next.
class InputSdlEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sides differ so that a swapped width and height would show up in the pointer checks.
        input.SetWindowSize(1000, 500);
        input.BeginFrame();
    }
    Input input;
};

TEST_F(InputSdlEventTest, KeysByScancodeWithRepeatsIgnored) {
    input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_FALSE(input.GetKey(Key::Z)) << "the key code is the layout's, not the position";
    // Closes the frame of the first press; otherwise GetKeyDown would still be true from it and
    // the repeat check would prove nothing.
    input.BeginFrame();
    input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKeyDownOrRepeat(Key::W)) << "text fields still see the repeat";
    input.HandleSdlEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    // No expectation follows: a scancode without a Key only has to be taken without failing.
    input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_MUTE));  // untracked key
}

TEST_F(InputSdlEventTest, TypedTextIsKeptForTheFrame) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL delivers text as UTF-8 in a fixed array. The last character here takes two bytes, which
    // must come through unbroken, and snprintf keeps the terminator inside the array.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "Zo\xc3\xab");
    input.HandleSdlEvent(e);
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "!");
    // A second text event in the same frame is appended, not put in place of the first.
    input.HandleSdlEvent(e);
    EXPECT_EQ(input.textEntered(), "Zo\xc3\xab!");
    input.BeginFrame();
    EXPECT_EQ(input.textEntered(), "");
    // Without a window there is no keyboard to raise; asking is harmless.
    input.SetTextInputActive(true);
    EXPECT_TRUE(input.isTextInputActive());
    input.SetTextInputActive(false);
}

TEST_F(InputSdlEventTest, MouseButtonsMotionAndWheel) {
    input.HandleSdlEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 250, 125));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Right));
    // The checks below index pointer 0, so the test must stop here if the press made no pointer.
    ASSERT_EQ(input.pointerCount(), 1);
    EXPECT_EQ(input.GetPointer(0).button, MouseButton::Right);
    // 250 / 1000 and 125 / 500 both give 0.25.
    EXPECT_EQ(input.GetPointer(0).normalized, Vector2(0.25f, 0.25f));
    input.HandleSdlEvent(MouseMotionEvent(500, 250));
    EXPECT_EQ(input.GetPointer(0).position, Vector2(500, 250));
    input.HandleSdlEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 500, 250));
    // A released pointer stays in the list for the frame in which it went up, so index 0 is still
    // valid here.
    EXPECT_TRUE(input.GetPointer(0).releasedThisFrame);

    // With a flipped ("natural") wheel SDL reports the opposite sign, and Input is expected to
    // undo it: (0.5, 2) arrives and (-0.5, -2) is read.
    const struct {
        Uint32 direction;
        float sign;
    } wheels[] = {{SDL_MOUSEWHEEL_NORMAL, 1.0f}, {SDL_MOUSEWHEEL_FLIPPED, -1.0f}};
    for (const auto& w : wheels) {
        // A new frame keeps the first direction's movement out of the second reading.
        input.BeginFrame();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // Only the precise fields are filled. The whole-number x and y stay 0, so a reading taken
        // from those would fail.
        e.wheel.preciseX = 0.5f;
        e.wheel.preciseY = 2.0f;
        e.wheel.direction = w.direction;
        input.HandleSdlEvent(e);
        EXPECT_EQ(input.mouseWheel(), Vector2(0.5f * w.sign, 2.0f * w.sign));
    }
}

// SDL can report one touch as a mouse and one mouse as a touch, marking the copies with
// SDL_TOUCH_MOUSEID and SDL_MOUSE_TOUCHID. Taking both would turn a single contact into two
// pointers.
TEST_F(InputSdlEventTest, MouseEventsMirroredFromTouchAreDropped) {
    input.HandleSdlEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    input.HandleSdlEvent(MouseMotionEvent(20, 20, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(input.pointerCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
    EXPECT_EQ(input.mousePosition(), Vector2());
    input.HandleSdlEvent(FingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    EXPECT_EQ(input.pointerCount(), 0) << "and touches mirrored from the mouse";
}

TEST_F(InputSdlEventTest, FingersGetTheirOwnIdsScaledToTheWindow) {
    // SDL finger ids restart at 0 per device; ours must not collide with the mouse or each other.
    input.HandleSdlEvent(FingerEvent(SDL_FINGERDOWN, 5, 0, 0.1f, 0.2f));
    // Same finger id, other device: the two are told apart only if device and finger are looked up
    // together.
    input.HandleSdlEvent(FingerEvent(SDL_FINGERDOWN, 6, 0, 0.9f, 0.8f));
    ASSERT_EQ(input.pointerCount(), 2);
    // Copies, so that the ids can still be used after BeginFrame and later events have changed the
    // list.
    const Pointer a = input.GetPointer(0);
    const Pointer b = input.GetPointer(1);
    EXPECT_NE(a.id, kMousePointerId);
    EXPECT_NE(b.id, kMousePointerId);
    EXPECT_NE(a.id, b.id);
    EXPECT_TRUE(a.isTouch);
    // 0.1 * 1000 and 0.2 * 500 both come to 100 pixels.
    EXPECT_NEAR(a.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(a.position.y, 100.0f, 1e-3f);
    EXPECT_NEAR(b.normalized.x, 0.9f, 1e-6f);

    input.BeginFrame();
    // Both events use finger id 0, so matching on the finger alone would move or release the wrong
    // pointer.
    input.HandleSdlEvent(FingerEvent(SDL_FINGERMOTION, 6, 0, 0.5f, 0.5f));
    input.HandleSdlEvent(FingerEvent(SDL_FINGERUP, 5, 0, 0.1f, 0.2f));
    EXPECT_TRUE(input.FindPointer(a.id)->releasedThisFrame);
    EXPECT_TRUE(input.FindPointer(b.id)->isDown);
    EXPECT_NEAR(input.FindPointer(b.id)->position.x, 500.0f, 1e-3f);

    // The same SDL finger id pressed again is a new contact with a new id while the old
    // one is still listed as released.
    input.HandleSdlEvent(FingerEvent(SDL_FINGERDOWN, 5, 0, 0.3f, 0.3f));
    // The released contact, the one still held and the new press make three.
    EXPECT_EQ(input.pointerCount(), 3);
    input.HandleSdlEvent(FingerEvent(SDL_FINGERMOTION, 7, 3, 0.3f, 0.3f));  // never went down
    EXPECT_EQ(input.pointerCount(), 3);
}

TEST_F(InputSdlEventTest, ControllerButtonsAndAxes) {
    // Registers the pad directly, as no real controller is there for SDL to open. The events below
    // use the same id, 4.
    input.InjectGamepadConnected(4, "pad");
    input.HandleSdlEvent(
        ControllerButtonEvent(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::LeftShoulder, 4));
    input.HandleSdlEvent(
        ControllerButtonEvent(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::LeftShoulder, 4));
    input.HandleSdlEvent(
        ControllerButtonEvent(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::DpadRight));
    // A button that GamepadButton need not know; the event only has to be taken without failing.
    input.HandleSdlEvent(ControllerButtonEvent(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_PADDLE1));

    // Without dead zones the axis checks see the plain scaling of the raw values.
    input.SetStickDeadZone(0.0f);
    input.SetTriggerDeadZone(0.0f);
    input.HandleSdlEvent(ControllerAxisEvent(4, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
    // Dividing by 32767 alone would give about -1.00003, too far off for EXPECT_FLOAT_EQ, so the
    // negative end has to land on -1 itself.
    input.HandleSdlEvent(ControllerAxisEvent(4, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    input.HandleSdlEvent(ControllerAxisEvent(4, SDL_CONTROLLER_AXIS_RIGHTY, 16384));
    EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::RightY), 0.5f, 1e-3f);
}

TEST_F(InputSdlEventTest, DeviceEventsWithoutControllerSupport) {
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event SDL puts a device index here, while a removed event carries the instance
    // id. No controller can be opened at index 0, so no pad appears.
    added.cdevice.which = 0;
    input.HandleSdlEvent(added);
    EXPECT_TRUE(input.gamepads().empty());

    input.InjectGamepadConnected(8, "pad");
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Matches the id injected above, so the removal finds that pad.
    removed.cdevice.which = 8;
    input.HandleSdlEvent(removed);
    EXPECT_TRUE(input.gamepads().empty());
    EXPECT_TRUE(input.gamepadDisconnectedThisFrame());
}

TEST_F(InputSdlEventTest, WindowFocusSizeAndQuit) {
    input.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    input.HandleSdlEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(input.focusLost());
    // Losing focus has to release held keys, because the key-up may go to another window and the
    // key would stay down.
    EXPECT_FALSE(input.GetKey(Key::Right));
    input.HandleSdlEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(input.hasFocus());

    input.HandleSdlEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    EXPECT_EQ(input.windowSize(), Vector2(640, 360));

    // Starts a new frame after focus came back, so the focus loss read below stems from the
    // background event.
    input.BeginFrame();
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    input.HandleSdlEvent(background);
    EXPECT_TRUE(input.focusLost());

    EXPECT_FALSE(input.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.HandleSdlEvent(quit);
    EXPECT_TRUE(input.quitRequested());
}

}  // namespace
}  // namespace engine
