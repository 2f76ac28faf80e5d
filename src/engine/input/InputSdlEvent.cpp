// SDL's side of Input: events become the same calls tests and headless runs make.

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/input/GamepadManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/KeyScancode.hpp"

namespace engine {
namespace {

// Buttons outside this list give nullopt, and HandleSdlEvent then drops the event instead of
// mapping it to some other button.
std::optional<MouseButton> FromSdlMouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_X1:
        return MouseButton::X1;
    case SDL_BUTTON_X2:
        return MouseButton::X2;
    default:
        return std::nullopt;
    }
}

// Translates by name rather than by casting the number, so the engine's enum need not follow SDL's
// order. Buttons not listed, such as paddles, give nullopt and are ignored.
std::optional<GamepadButton> FromSdlButton(Uint8 button) {
    switch (static_cast<SDL_GameControllerButton>(button)) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

// An axis not listed gives nullopt, and its motion is dropped.
std::optional<GamepadAxis> FromSdlAxis(Uint8 axis) {
    switch (static_cast<SDL_GameControllerAxis>(axis)) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

}  // namespace

// Translates one SDL event into Inject calls or, for touches, HandleFinger. Event types not listed
// are ignored, and the caller is not told whether an event was used.
void Input::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Held state is ours; auto-repeat would turn one press into many Downs, so it
        // only reaches text editing.
        const Key key = KeyFromScancode(event.key.keysym.scancode);
        // Keys without a mapping stop here, so unrelated unknown keys cannot share one held state
        // under Key::None.
        if (key == Key::None) return;
        if (event.key.repeat != 0) {
            if (event.type == SDL_KEYDOWN) InjectKeyRepeat(key);
            // Returning here keeps repeats away from InjectKey, which gets only real presses and
            // releases.
            return;
        }
        InjectKey(key, event.type == SDL_KEYDOWN);
        return;
    }
    case SDL_TEXTINPUT:
        // The text is a terminated UTF-8 array stored inside the event. SDL sends it apart from
        // the key events, so one key press can lead to both InjectKey and InjectText.
        InjectText(event.text.text);
        return;

    // SDL mirrors touches as mouse events by default; the fingers come separately.
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        InjectMouseMove(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        const auto button = FromSdlMouseButton(event.button.button);
        if (!button) return;
        // The click carries its own position, so it does not depend on a motion event having come
        // first.
        InjectMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(event.button.x),
                          static_cast<float>(event.button.y));
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        // With a flipped (natural) wheel SDL reports the opposite sign, and the factor undoes
        // that: a flipped preciseY of -1 becomes 1. The precise fields keep the fractions that
        // smooth wheels and touchpads send.
        const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InjectWheel(event.wheel.preciseX * sign, event.wheel.preciseY * sign);
        return;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // And the other way round, when the mouse-to-touch hint is on.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
        // SDL gives finger positions as fractions of the window, not pixels; HandleFinger scales
        // them.
        HandleFinger(event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x, event.tfinger.y, phase);
        return;
    }

    // A joystick that gains a mapping after start-up is only announced as a joystick.
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
        if (gamepadManager_ == nullptr) return;
        // In an added event `which` is a device index, while removal, button and axis events carry
        // the instance id. The pad is therefore announced under info->id. An empty result from
        // Open means no connection is reported. The joystick event can be read through cdevice
        // because both structs begin with the same fields.
        if (auto info = gamepadManager_->Open(event.cdevice.which)) {
            InjectGamepadConnected(info->id, std::move(info->name));
        }
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (gamepadManager_ != nullptr) gamepadManager_->Close(event.cdevice.which);
        // Reported even without a manager, so the input state hears of the removal either way.
        InjectGamepadDisconnected(event.cdevice.which);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = FromSdlButton(event.cbutton.button)) {
            InjectGamepadButton(event.cbutton.which, *button, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return;
    case SDL_CONTROLLERAXISMOTION:
        if (const auto axis = FromSdlAxis(event.caxis.axis)) {
            // -32768 would overshoot -1 by a hair.
            const float value = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
            // A full push of 32767 gives 1, 16384 gives about 0.5 and -32768 is clamped to -1. No
            // dead zone is applied at this point.
            InjectAxis(event.caxis.which, *axis, value);
        }
        return;

    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            InjectFocus(false);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            InjectFocus(true);
            return;
        // SDL sends this event for resizes made by the program as well as by the user, whereas
        // SDL_WINDOWEVENT_RESIZED covers only outside changes. data1 is the width and data2 the
        // height.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SetWindowSize(event.window.data1, event.window.data2);
            return;
        default:
            return;
        }
    // Phones: going to the background is losing focus, and may be the last event.
    case SDL_APP_WILLENTERBACKGROUND:
        InjectFocus(false);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        InjectFocus(true);
        return;
    case SDL_QUIT:
    // On phones the system may end the app with this event, so it takes the same path as a normal
    // quit.
    case SDL_APP_TERMINATING:
        InjectQuit();
        return;
    default:
        return;
    }
}

void Input::SetTextInputActive(bool active) {
    // Repeated calls with the same value stop here, so SDL is asked to start or stop only on a
    // change.
    if (active == isTextInputActive_) return;
    isTextInputActive_ = active;
    // Text input belongs to SDL's video subsystem. Without it only the flag changes, which lets a
    // headless run switch text input on and off.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Maps an SDL finger to a small pointer id that stays the same from Down to Up. The links fill the
// first fingerCount_ slots of fingers_, and a finger is identified by device and finger id
// together. Down creates the link, Move reuses it and Up removes it after the event has been
// passed on.
void Input::HandleFinger(int64_t touchDevice, int64_t finger, float nx, float ny, PointerPhase phase) {
    OpenFrame();
    int link = -1;
    for (int i = 0; i < fingerCount_; ++i) {
        if (fingers_[i].touchDevice == touchDevice && fingers_[i].finger == finger) {
            link = i;
            break;
        }
    }
    // When all kMaxPointers links are in use, a further finger is dropped at Down. Its later
    // motion and release then find no link and are ignored too.
    if (link < 0) {
        // Motion or release of a finger we never saw go down (it began before focus).
        if (phase != PointerPhase::Down || fingerCount_ == kMaxPointers) return;
        // Takes the old count as the slot and then raises the count: with 2 links, the new one
        // goes into slot 2 and the count becomes 3.
        link = fingerCount_++;
        fingers_[link] = FingerLink{touchDevice, finger, FreeTouchId()};
    }
    const int id = fingers_[link].pointerId;
    // Clamping keeps the position within the window. On an 800 wide window, nx 0.25 gives 200 and
    // nx 1.2 gives 800.
    const Vector2 position{std::clamp(nx, 0.0f, 1.0f) * windowSize_.x,
                           std::clamp(ny, 0.0f, 1.0f) * windowSize_.y};
    PointerEvent(id, position, phase, true, MouseButton::Left);
    // Fills the gap with the last link to keep the used slots contiguous: releasing slot 0 of 3
    // moves slot 2 into it and leaves 2. Slots can therefore change between events, so look a
    // finger up each time rather than keeping its index.
    if (phase == PointerPhase::Up) fingers_[link] = fingers_[--fingerCount_];
}

}  // namespace engine
