#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSystem.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/input/GamepadAxis.hpp"
#include "engine/input/GamepadButton.hpp"
#include "engine/input/GamepadInfo.hpp"
#include "engine/input/GamepadStartResult.hpp"
#include "engine/input/InputActions.hpp"
#include "engine/input/InputDevice.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/MouseButton.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/PointerPhase.hpp"

union SDL_Event;

namespace engine {

class GamepadManager;

// Buttons: any connected pad. Axes: the active pad (the one used last).
inline constexpr GamepadId kAnyGamepad = -2;

// What the player's devices did this frame: keyboard, mouse, multi-touch and game
// controllers side by side, plus the named actions resolved from them.
//
// A frame: BeginFrame() clears the this-frame flags, events come in (HandleSdlEvent or
// the Inject methods), Resolve() computes the actions, then game code reads. Added to a
// scene with scene.AddSystem<Input>(), the scene frame does the bookkeeping itself:
// FrameStart resolves if nobody has yet, and once a scene frame has ended the next event
// or frame starts a fresh input frame. Calling BeginFrame and Resolve yourself as well
// is harmless.
class Input : public SceneSystem {
public:
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- frame ----------------------------------------------------------------------
    void BeginFrame();
    void Resolve();
    void FrameStart() override;
    void FrameEnd() override;

    // --- events -----------------------------------------------------------------------
    // Keyboard (physical keys, repeats ignored), mouse (events SDL synthesises from touch
    // are dropped, the fingers arrive on their own), touch, controllers (hot-plug goes
    // through the gamepad manager when started), window focus and size, quit.
    void HandleSdlEvent(const SDL_Event& event);

    void InjectKey(Key key, bool down);
    // The keyboard's auto-repeat of a held key: text fields move their caret and delete
    // with it, while actions and GetKeyDown see one press.
    void InjectKeyRepeat(Key key);
    // Text the player typed (UTF-8), after the keyboard layout and any input method.
    void InjectText(std::string_view utf8);
    // Id 0 is the mouse with its left button; any other id is a finger. Window pixels.
    void InjectPointer(int id, float x, float y, PointerPhase phase);
    void InjectMouseButton(MouseButton button, bool down, float x, float y);
    void InjectMouseMove(float x, float y);
    // Positive y scrolls away from the user, positive x to the right.
    void InjectWheel(float dx, float dy);
    void InjectGamepadConnected(GamepadId id, std::string name);
    void InjectGamepadDisconnected(GamepadId id);
    // Ignored for pads not connected.
    void InjectGamepadButton(GamepadId id, GamepadButton button, bool down);
    // Raw value before the dead zone: sticks -1..1, triggers 0..1.
    void InjectAxis(GamepadId id, GamepadAxis axis, float value);
    void InjectFocus(bool hasFocus);
    void InjectQuit();
    // Window coordinates (SDL's window size, not the drawable size on high-DPI screens):
    // mouse positions arrive in them and finger positions are scaled to them.
    void SetWindowSize(int width, int height);
    Vector2 windowSize() const { return windowSize_; }

    // --- keyboard ----------------------------------------------------------------------
    bool GetKey(Key key) const { return KeyFlag(keyHeld_, key); }
    bool GetKeyDown(Key key) const { return KeyFlag(keyDown_, key); }
    bool GetKeyUp(Key key) const { return KeyFlag(keyUp_, key); }
    // Pressed or auto-repeated this frame.
    bool GetKeyDownOrRepeat(Key key) const { return KeyFlag(keyDown_, key) || KeyFlag(keyRepeat_, key); }
    bool isShiftHeld() const { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }
    bool isCtrlHeld() const { return GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl); }

    // --- text ------------------------------------------------------------------------------
    // Typed this frame, in order (UTF-8).
    const std::string& textEntered() const { return text_; }
    // A text field asks for typed text while it edits: on phones this raises the on-screen
    // keyboard. Harmless without a window.
    void SetTextInputActive(bool active);
    bool isTextInputActive() const { return isTextInputActive_; }

    // --- pointers ------------------------------------------------------------------------
    static constexpr int kMaxPointers = 16;
    int pointerCount() const { return pointerCount_; }
    // In order of first contact; 0 <= index < pointerCount().
    const Pointer& GetPointer(int index) const { return pointers_[index]; }
    // Nullptr when no contact has that id this frame.
    const Pointer* FindPointer(int id) const;
    Vector2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(MouseButton b) const { return MouseFlag(mouseHeld_, b); }
    bool GetMouseButtonDown(MouseButton b) const { return MouseFlag(mouseDown_, b); }
    bool GetMouseButtonUp(MouseButton b) const { return MouseFlag(mouseUp_, b); }
    // Scrolled this frame.
    Vector2 mouseWheel() const { return mouseWheel_; }

    // --- gamepads ------------------------------------------------------------------------
    // Starts controller support (see GamepadManager); without it pads exist only by
    // injection. `mappingsFile` is an optional gamecontrollerdb.txt.
    GamepadStartResult StartGamepads(const std::string& mappingsFile = {});
    GamepadManager* gamepadManager() const { return gamepadManager_.get(); }

    // In order of connection.
    const std::vector<GamepadInfo>& gamepads() const { return padInfos_; }
    bool isGamepadConnected(GamepadId id) const { return FindPad(id) != nullptr; }
    // The pad used last (or connected first); kNoGamepad when none is connected.
    GamepadId activeGamepad() const { return activePad_; }
    bool gamepadConnectedThisFrame() const { return isPadConnectedThisFrame_; }
    bool gamepadDisconnectedThisFrame() const { return isPadDisconnectedThisFrame_; }

    bool GetGamepadButton(GamepadButton button, GamepadId pad = kAnyGamepad) const;
    bool GetGamepadButtonDown(GamepadButton button, GamepadId pad = kAnyGamepad) const;
    bool GetGamepadButtonUp(GamepadButton button, GamepadId pad = kAnyGamepad) const;
    // After the dead zone, rescaled so values start at 0 at its edge and reach 1.
    // Sticks use a round dead zone over both of their axes.
    float GetGamepadAxis(GamepadAxis axis, GamepadId pad = kAnyGamepad) const;
    // Whether any connected pad has the axis past the threshold (> when isAbove, else <).
    bool IsAxisBeyond(GamepadAxis axis, bool isAbove, float threshold) const;
    void SetStickDeadZone(float deadZone);
    void SetTriggerDeadZone(float deadZone);
    float stickDeadZone() const { return stickDeadZone_; }
    float triggerDeadZone() const { return triggerDeadZone_; }
    // On the active pad; strengths 0..1. False when there is none or it cannot rumble.
    bool Rumble(float low, float high, uint32_t milliseconds);

    // --- window and app -------------------------------------------------------------------
    // Keyboard until something else is used. Falls back from Gamepad to the device used
    // before it when the last pad is unplugged, so hidden touch controls come back.
    InputDevice lastUsedDevice() const { return lastUsedDevice_; }
    bool hasFocus() const { return hasFocus_; }
    // This frame. Losing focus releases every held key, mouse button and touch (the
    // matching up events would go to another window).
    bool focusLost() const { return isFocusLostThisFrame_; }
    bool focusGained() const { return isFocusGainedThisFrame_; }
    // Stays set until cleared, so a confirmation dialog can take it back.
    bool quitRequested() const { return isQuitRequested_; }
    void ClearQuitRequest() { isQuitRequested_ = false; }

    // --- actions --------------------------------------------------------------------------
    InputActions& actions() { return actions_; }
    const InputActions& actions() const { return actions_; }
    bool GetAction(ActionId id) const { return actions_.GetAction(id); }
    bool GetActionDown(ActionId id) const { return actions_.GetActionDown(id); }
    bool GetActionUp(ActionId id) const { return actions_.GetActionUp(id); }
    bool GetAction(std::string_view name) const { return actions_.GetAction(name); }
    bool GetActionDown(std::string_view name) const { return actions_.GetActionDown(name); }
    bool GetActionUp(std::string_view name) const { return actions_.GetActionUp(name); }

private:
    struct PadState {
        GamepadId id = kNoGamepad;
        std::array<bool, kGamepadButtonCount> held{};
        std::array<bool, kGamepadButtonCount> down{};
        std::array<bool, kGamepadButtonCount> up{};
        std::array<float, kGamepadAxisCount> raw{};
    };
    // Links an SDL finger (ids are per touch device and often restart at 0) to our id.
    struct FingerLink {
        int64_t touchDevice = 0;
        int64_t finger = 0;
        int pointerId = 0;
    };

    static bool KeyFlag(const std::array<bool, kKeyCount>& flags, Key key) {
        const auto i = static_cast<size_t>(key);
        return i < flags.size() && flags[i];
    }
    static bool MouseFlag(const std::array<bool, kMouseButtonCount>& flags, MouseButton b) {
        const auto i = static_cast<size_t>(b);
        return i < flags.size() && flags[i];
    }

    // Events after a finished scene frame belong to the next one.
    void OpenFrame();
    void NoteUsed(InputDevice device);
    void PointerEvent(int id, Vector2 position, PointerPhase phase, bool isTouch, MouseButton button);
    Pointer* FindPointerMutable(int id);
    int FreeTouchId() const;
    void HandleFinger(int64_t touchDevice, int64_t finger, float nx, float ny, PointerPhase phase);
    void ReleaseEverything();
    const PadState* FindPad(GamepadId id) const;
    PadState* FindPad(GamepadId id);
    float ProcessedAxis(const PadState& pad, GamepadAxis axis) const;

    std::array<bool, kKeyCount> keyHeld_{};
    std::array<bool, kKeyCount> keyDown_{};
    std::array<bool, kKeyCount> keyUp_{};
    std::array<bool, kKeyCount> keyRepeat_{};
    std::string text_;
    bool isTextInputActive_ = false;

    std::array<Pointer, kMaxPointers> pointers_{};
    int pointerCount_ = 0;
    std::array<FingerLink, kMaxPointers> fingers_{};
    int fingerCount_ = 0;
    Vector2 mousePosition_;
    std::array<bool, kMouseButtonCount> mouseHeld_{};
    std::array<bool, kMouseButtonCount> mouseDown_{};
    std::array<bool, kMouseButtonCount> mouseUp_{};
    Vector2 mouseWheel_;
    Vector2 windowSize_{1920.0f, 1080.0f};

    std::unique_ptr<GamepadManager> gamepadManager_;
    std::vector<PadState> pads_;
    std::vector<GamepadInfo> padInfos_;
    GamepadId activePad_ = kNoGamepad;
    float stickDeadZone_ = 0.2f;
    float triggerDeadZone_ = 0.05f;
    bool isPadConnectedThisFrame_ = false;
    bool isPadDisconnectedThisFrame_ = false;

    InputDevice lastUsedDevice_ = InputDevice::Keyboard;
    InputDevice lastNonGamepadDevice_ = InputDevice::Keyboard;
    bool hasFocus_ = true;
    bool isFocusLostThisFrame_ = false;
    bool isFocusGainedThisFrame_ = false;
    bool isQuitRequested_ = false;

    bool isResolved_ = false;
    bool isFrameConsumed_ = false;

    InputActions actions_;
};

}  // namespace engine
