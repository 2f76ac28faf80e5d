/*
 * Turns injected device events into state that game code can poll frame by frame. Each Inject
 * method first calls OpenFrame, which begins a new input frame if a scene frame has ended since,
 * and then updates the held state. Down and up flags are set only when a key or button really
 * changes, and BeginFrame clears them while the held state carries over. Resolve passes the result
 * to the actions, and FrameStart calls it if nobody has done so for this frame. The vectors pads_
 * and padInfos_ run in parallel and must change together.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/GamepadManager.hpp"

namespace engine {
namespace {

// Past this a stick or trigger is being used on purpose, not resting or drifting.
constexpr float kAxisUseThreshold = 0.5f;
// Shared upper limit of both dead zones. It keeps the divisor 1 - deadZone in ProcessedAxis at
// about 0.05 or more, so it cannot reach zero.
constexpr float kMaxDeadZone = 0.95f;

GamepadAxis StickPartner(GamepadAxis axis) {
    switch (axis) {
    case GamepadAxis::LeftX:
        return GamepadAxis::LeftY;
    case GamepadAxis::LeftY:
        return GamepadAxis::LeftX;
    case GamepadAxis::RightX:
        return GamepadAxis::RightY;
    case GamepadAxis::RightY:
        return GamepadAxis::RightX;
    default:
        return axis;
    }
}

}  // namespace

Input::Input() {
    pads_.reserve(8);
    padInfos_.reserve(8);
}

Input::~Input() = default;

// --- frame -----------------------------------------------------------------------------

void Input::BeginFrame() {
    // Only the one-frame flags are reset. The held arrays must survive, since a later up event
    // counts only if the key or button is still marked held.
    keyDown_.fill(false);
    keyUp_.fill(false);
    keyRepeat_.fill(false);
    text_.clear();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    mouseWheel_ = {};

    // Drops contacts released in the last frame and closes the gaps in place, keeping their order.
    // If the second of three contacts was released, the third moves to slot 1 and the count
    // becomes 2. `kept` never passes `i`, so no unread entry is overwritten.
    int kept = 0;
    for (int i = 0; i < pointerCount_; ++i) {
        if (!pointers_[i].isDown) continue;
        Pointer p = pointers_[i];
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
        pointers_[kept++] = p;
    }
    pointerCount_ = kept;

    for (PadState& pad : pads_) {
        pad.down.fill(false);
        pad.up.fill(false);
    }
    isPadConnectedThisFrame_ = false;
    isPadDisconnectedThisFrame_ = false;
    isFocusLostThisFrame_ = false;
    isFocusGainedThisFrame_ = false;

    actions_.BeginFrame();
    isResolved_ = false;
    // Clearing this lets the following events add to the same frame instead of each one wiping it.
    isFrameConsumed_ = false;
}

void Input::Resolve() {
    actions_.Resolve(*this);
    isResolved_ = true;
}

void Input::FrameStart() {
    // With no event since the last FrameEnd, this is what clears the old flags, so a press is not
    // seen twice.
    OpenFrame();
    if (!isResolved_) Resolve();
}

// Only marks the frame as finished. Its flags stay readable until the next event or FrameStart.
void Input::FrameEnd() { isFrameConsumed_ = true; }

void Input::OpenFrame() {
    if (isFrameConsumed_) BeginFrame();
}

void Input::NoteUsed(InputDevice device) {
    lastUsedDevice_ = device;
    // Remembered so that InjectGamepadDisconnected has a device to fall back to.
    if (device != InputDevice::Gamepad) lastNonGamepadDevice_ = device;
}

// --- keyboard ----------------------------------------------------------------------------

void Input::InjectKey(Key key, bool down) {
    OpenFrame();
    const auto i = static_cast<size_t>(key);
    if (key == Key::None || i >= keyHeld_.size()) return;
    // A second down for a held key changes nothing. A press and release within one frame leaves
    // both keyDown_ and keyUp_ set, so a quick tap is not lost.
    if (down && !keyHeld_[i]) {
        keyHeld_[i] = true;
        keyDown_[i] = true;
        NoteUsed(InputDevice::Keyboard);
    } else if (!down && keyHeld_[i]) {
        keyHeld_[i] = false;
        keyUp_[i] = true;
    }
}

void Input::InjectKeyRepeat(Key key) {
    OpenFrame();
    const auto i = static_cast<size_t>(key);
    if (key == Key::None || i >= keyHeld_.size() || !keyHeld_[i]) return;
    keyRepeat_[i] = true;
}

void Input::InjectText(std::string_view utf8) {
    OpenFrame();
    if (utf8.empty()) return;
    text_.append(utf8);
    NoteUsed(InputDevice::Keyboard);
}

// --- pointers -----------------------------------------------------------------------------

const Pointer* Input::FindPointer(int id) const {
    for (int i = 0; i < pointerCount_; ++i) {
        if (pointers_[i].id == id) return &pointers_[i];
    }
    return nullptr;
}

Pointer* Input::FindPointerMutable(int id) {
    for (int i = 0; i < pointerCount_; ++i) {
        if (pointers_[i].id == id) return &pointers_[i];
    }
    return nullptr;
}

int Input::FreeTouchId() const {
    // Starts at 1 because 0 is the mouse. At most kMaxPointers contacts are listed, so the search
    // ends by 17. A contact released this frame still occupies its id.
    for (int id = 1;; ++id) {
        if (FindPointer(id) == nullptr) return id;
    }
}

void Input::PointerEvent(int id, Vector2 position, PointerPhase phase, bool isTouch, MouseButton button) {
    Pointer* p = FindPointerMutable(id);
    auto place = [this](Pointer& target, Vector2 at) {
        target.position = at;
        // SetWindowSize keeps both sides at 1 or more, so this never divides by zero. At a width
        // of 1920, x = 960 gives 0.5.
        target.normalized = {at.x / windowSize_.x, at.y / windowSize_.y};
    };
    switch (phase) {
    case PointerPhase::Down:
        // A repeated Down for a contact that is already down only moves it, without a second
        // press.
        if (p != nullptr && p->isDown) {
            place(*p, position);
            return;
        }
        // A contact released earlier in this frame is still listed and gets reused. It then
        // carries both the released and the pressed flag.
        if (p == nullptr) {
            // More fingers than any hand puts on a phone: the extra ones are not tracked.
            if (pointerCount_ == kMaxPointers) return;
            p = &pointers_[pointerCount_++];
            *p = Pointer{};
            p->id = id;
        }
        p->isDown = true;
        p->pressedThisFrame = true;
        p->isTouch = isTouch;
        p->button = button;
        place(*p, position);
        NoteUsed(InputDevice::Pointer);
        return;
    case PointerPhase::Move:
        if (p == nullptr || !p->isDown) return;
        place(*p, position);
        // Moving the mouse does not count as using it; a finger that moves does.
        if (isTouch) NoteUsed(InputDevice::Pointer);
        return;
    case PointerPhase::Up:
        if (p == nullptr || !p->isDown) return;
        place(*p, position);
        // The entry stays in the list so that the release can be read this frame; the next
        // BeginFrame removes it.
        p->isDown = false;
        p->releasedThisFrame = true;
        return;
    }
}

void Input::InjectPointer(int id, float x, float y, PointerPhase phase) {
    OpenFrame();
    if (id < 0) return;
    // The mouse goes through its own methods so that the button flags and mousePosition_ change
    // along with the contact.
    if (id == kMousePointerId) {
        switch (phase) {
        case PointerPhase::Down:
            InjectMouseButton(MouseButton::Left, true, x, y);
            return;
        case PointerPhase::Move:
            InjectMouseMove(x, y);
            return;
        case PointerPhase::Up:
            InjectMouseButton(MouseButton::Left, false, x, y);
            return;
        }
    }
    PointerEvent(id, {x, y}, phase, true, MouseButton::Left);
}

void Input::InjectMouseButton(MouseButton button, bool down, float x, float y) {
    OpenFrame();
    const auto i = static_cast<size_t>(button);
    if (i >= mouseHeld_.size()) return;
    mousePosition_ = {x, y};
    const Pointer* contact = FindPointer(kMousePointerId);
    const bool isInContact = contact != nullptr && contact->isDown;
    if (down && !mouseHeld_[i]) {
        mouseHeld_[i] = true;
        mouseDown_[i] = true;
        // Further buttons during a drag belong to the same contact.
        PointerEvent(kMousePointerId, mousePosition_, isInContact ? PointerPhase::Move : PointerPhase::Down,
                     false, button);
        NoteUsed(InputDevice::Pointer);
    } else if (!down && mouseHeld_[i]) {
        mouseHeld_[i] = false;
        mouseUp_[i] = true;
        // The contact ends with the button that began it. After left down, right down, left up, it
        // is over although right is still held; the later right up sets mouseUp_, and its Move is
        // ignored.
        const bool endsContact = isInContact && contact->button == button;
        PointerEvent(kMousePointerId, mousePosition_, endsContact ? PointerPhase::Up : PointerPhase::Move,
                     false, button);
    }
}

void Input::InjectMouseMove(float x, float y) {
    OpenFrame();
    mousePosition_ = {x, y};
    // Without a held button PointerEvent ignores this Move, and only mousePosition_ changes.
    PointerEvent(kMousePointerId, mousePosition_, PointerPhase::Move, false, MouseButton::Left);
}

void Input::InjectWheel(float dx, float dy) {
    OpenFrame();
    // Added up, because several wheel events can arrive within one frame.
    mouseWheel_ += Vector2{dx, dy};
    NoteUsed(InputDevice::Pointer);
}

void Input::SetWindowSize(int width, int height) {
    windowSize_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

// --- gamepads ------------------------------------------------------------------------------

GamepadStartResult Input::StartGamepads(const std::string& mappingsFile) {
    if (gamepadManager_ == nullptr) gamepadManager_ = std::make_unique<GamepadManager>();
    GamepadStartResult result = gamepadManager_->Start(mappingsFile);
    // Pads opened by Start are registered here. InjectGamepadConnected ignores known ids, so a
    // later device event for the same pad does no harm.
    for (const GamepadInfo& info : result.opened) InjectGamepadConnected(info.id, info.name);
    return result;
}

const Input::PadState* Input::FindPad(GamepadId id) const {
    for (const PadState& pad : pads_) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

Input::PadState* Input::FindPad(GamepadId id) {
    for (PadState& pad : pads_) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

void Input::InjectGamepadConnected(GamepadId id, std::string name) {
    OpenFrame();
    if (id < 0 || FindPad(id) != nullptr) return;
    PadState& pad = pads_.emplace_back();
    pad.id = id;
    padInfos_.push_back(GamepadInfo{id, std::move(name)});
    isPadConnectedThisFrame_ = true;
    if (activePad_ == kNoGamepad) activePad_ = id;
}

void Input::InjectGamepadDisconnected(GamepadId id) {
    OpenFrame();
    const auto it = std::find_if(pads_.begin(), pads_.end(), [id](const PadState& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // This has to come before the erase from pads_, which invalidates `it`, and the index is
    // worked out from that iterator.
    padInfos_.erase(padInfos_.begin() + (it - pads_.begin()));
    pads_.erase(it);
    isPadDisconnectedThisFrame_ = true;
    // The longest connected of the remaining pads takes over.
    if (activePad_ == id) activePad_ = pads_.empty() ? kNoGamepad : pads_.front().id;
    if (pads_.empty() && lastUsedDevice_ == InputDevice::Gamepad) lastUsedDevice_ = lastNonGamepadDevice_;
}

void Input::InjectGamepadButton(GamepadId id, GamepadButton button, bool down) {
    OpenFrame();
    PadState* pad = FindPad(id);
    const auto i = static_cast<size_t>(button);
    if (pad == nullptr || i >= pad->held.size()) return;
    if (down && !pad->held[i]) {
        pad->held[i] = true;
        pad->down[i] = true;
        // A press makes this the active pad; a release does not.
        activePad_ = id;
        NoteUsed(InputDevice::Gamepad);
    } else if (!down && pad->held[i]) {
        pad->held[i] = false;
        pad->up[i] = true;
    }
}

void Input::InjectAxis(GamepadId id, GamepadAxis axis, float value) {
    OpenFrame();
    PadState* pad = FindPad(id);
    const auto i = static_cast<size_t>(axis);
    // NaN would pass through the clamp and spread into the stick's other axis by way of the
    // magnitude, so non-finite values are dropped.
    if (pad == nullptr || i >= pad->raw.size() || !std::isfinite(value)) return;
    pad->raw[i] = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    // Tested after the dead zone. With the default 0.2 and the other axis centred, a stick has to
    // pass a raw 0.6, since (0.6 - 0.2) / 0.8 = 0.5.
    if (std::fabs(ProcessedAxis(*pad, axis)) > kAxisUseThreshold) {
        activePad_ = id;
        NoteUsed(InputDevice::Gamepad);
    }
}

// Computed from the raw values at each read, so a changed dead zone takes effect at once. With the
// default trigger dead zone of 0.05, a raw 0.525 gives 0.475 / 0.95 = 0.5.
float Input::ProcessedAxis(const PadState& pad, GamepadAxis axis) const {
    const float value = pad.raw[static_cast<size_t>(axis)];
    if (IsTrigger(axis)) {
        if (value <= triggerDeadZone_) return 0.0f;
        return std::min(1.0f, (value - triggerDeadZone_) / (1.0f - triggerDeadZone_));
    }
    // Round over both axes of the stick, so a diagonal is not cut to a cross.
    const float other = pad.raw[static_cast<size_t>(StickPartner(axis))];
    const float magnitude = std::sqrt(value * value + other * other);
    // Also covers a centred stick with a dead zone of 0, where the division by magnitude below
    // would be 0 / 0.
    if (magnitude <= stickDeadZone_) return 0.0f;
    // A corner position can have a magnitude above 1, hence the cap. For raw (0.3, 0.4) and dead
    // zone 0.2, the magnitude 0.5 scales to 0.375, giving 0.225 and 0.3 with the direction
    // unchanged.
    const float scaled = std::min(1.0f, (magnitude - stickDeadZone_) / (1.0f - stickDeadZone_));
    return value / magnitude * scaled;
}

bool Input::GetGamepadButton(GamepadButton button, GamepadId pad) const {
    const auto i = static_cast<size_t>(button);
    // The range check guards the array access in both branches below.
    if (i >= static_cast<size_t>(kGamepadButtonCount)) return false;
    if (pad != kAnyGamepad) {
        const PadState* p = FindPad(pad);
        return p != nullptr && p->held[i];
    }
    return std::any_of(pads_.begin(), pads_.end(), [i](const PadState& p) { return p.held[i]; });
}

bool Input::GetGamepadButtonDown(GamepadButton button, GamepadId pad) const {
    const auto i = static_cast<size_t>(button);
    if (i >= static_cast<size_t>(kGamepadButtonCount)) return false;
    if (pad != kAnyGamepad) {
        const PadState* p = FindPad(pad);
        return p != nullptr && p->down[i];
    }
    return std::any_of(pads_.begin(), pads_.end(), [i](const PadState& p) { return p.down[i]; });
}

bool Input::GetGamepadButtonUp(GamepadButton button, GamepadId pad) const {
    const auto i = static_cast<size_t>(button);
    if (i >= static_cast<size_t>(kGamepadButtonCount)) return false;
    if (pad != kAnyGamepad) {
        const PadState* p = FindPad(pad);
        return p != nullptr && p->up[i];
    }
    return std::any_of(pads_.begin(), pads_.end(), [i](const PadState& p) { return p.up[i]; });
}

float Input::GetGamepadAxis(GamepadAxis axis, GamepadId pad) const {
    if (static_cast<size_t>(axis) >= static_cast<size_t>(kGamepadAxisCount)) return 0.0f;
    // With no active pad the lookup finds nothing, because connected ids are never negative, and
    // the axis reads 0.
    const PadState* p = FindPad(pad == kAnyGamepad ? activePad_ : pad);
    return p != nullptr ? ProcessedAxis(*p, axis) : 0.0f;
}

bool Input::IsAxisBeyond(GamepadAxis axis, bool isAbove, float threshold) const {
    if (static_cast<size_t>(axis) >= static_cast<size_t>(kGamepadAxisCount)) return false;
    for (const PadState& pad : pads_) {
        const float v = ProcessedAxis(pad, axis);
        // For a stick pushed left or up, pass isAbove = false and a negative threshold such as
        // -0.5. A resting axis reads 0 and would already lie below a positive one.
        if (isAbove ? v > threshold : v < threshold) return true;
    }
    return false;
}

void Input::SetStickDeadZone(float deadZone) { stickDeadZone_ = std::clamp(deadZone, 0.0f, kMaxDeadZone); }

void Input::SetTriggerDeadZone(float deadZone) {
    triggerDeadZone_ = std::clamp(deadZone, 0.0f, kMaxDeadZone);
}

bool Input::Rumble(float low, float high, uint32_t milliseconds) {
    // Pads that exist only by injection have no SDL handle, so the manager returns false for them.
    if (gamepadManager_ == nullptr || activePad_ == kNoGamepad) return false;
    return gamepadManager_->Rumble(activePad_, low, high, milliseconds);
}

// --- window and app ---------------------------------------------------------------------------

void Input::InjectFocus(bool hasFocus) {
    OpenFrame();
    // A repeated report of the same state must not raise the focus flags again.
    if (hasFocus == hasFocus_) return;
    hasFocus_ = hasFocus;
    if (hasFocus) {
        isFocusGainedThisFrame_ = true;
    } else {
        isFocusLostThisFrame_ = true;
        ReleaseEverything();
    }
}

// Sets the same up and released flags as real events would, and only for what was held, so game
// code sees ordinary releases.
void Input::ReleaseEverything() {
    for (size_t i = 0; i < keyHeld_.size(); ++i) {
        if (keyHeld_[i]) {
            keyHeld_[i] = false;
            keyUp_[i] = true;
        }
    }
    for (size_t i = 0; i < mouseHeld_.size(); ++i) {
        if (mouseHeld_[i]) {
            mouseHeld_[i] = false;
            mouseUp_[i] = true;
        }
    }
    for (int i = 0; i < pointerCount_; ++i) {
        Pointer& p = pointers_[i];
        if (p.isDown) {
            p.isDown = false;
            p.releasedThisFrame = true;
        }
    }
    fingerCount_ = 0;
    // Background windows get no controller events either, and a throttle stuck on
    // after alt-tab is worse than pressing it again.
    for (PadState& pad : pads_) {
        for (size_t i = 0; i < pad.held.size(); ++i) {
            if (pad.held[i]) {
                pad.held[i] = false;
                pad.up[i] = true;
            }
        }
        // A stick or trigger then reads 0 until its next axis event, even if the player is still
        // holding it.
        pad.raw.fill(0.0f);
    }
}

void Input::InjectQuit() {
    OpenFrame();
    isQuitRequested_ = true;
}

}  // namespace engine
