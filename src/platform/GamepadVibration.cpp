#include "platform/GamepadVibration.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"

namespace platform {

namespace {
constexpr int kShortestFelt = 70;         // ms: below this a pad's motor barely turns
constexpr int kLongest = 400;             // ms: nothing the game asks for should drone on
constexpr float kStretch = 2.5f;          // pad pulse length per millisecond asked for
constexpr float kFullStrengthAt = 60.0f;  // ms asked for that rumble at full strength
}  // namespace

GamepadVibration::Rumble GamepadVibration::RumbleFor(int milliseconds) {
    Rumble r;
    const float asked = static_cast<float>(std::max(milliseconds, 0));
    r.milliseconds = std::clamp(static_cast<int>(asked * kStretch), kShortestFelt, kLongest);
    r.low = std::clamp(asked / kFullStrengthAt, 0.25f, 1.0f);
    // The light motor adds the crack on top of the thump; it fades for the longer pulses.
    r.high = std::clamp(0.9f - asked / 200.0f, 0.3f, 0.8f);
    return r;
}

bool GamepadVibration::isRidingWithPad() const {
    return input_->lastUsedDevice() == engine::InputDevice::Gamepad &&
           input_->activeGamepad() != engine::kNoGamepad;
}

bool GamepadVibration::HasVibrator() const { return input_->activeGamepad() != engine::kNoGamepad; }

void GamepadVibration::Pulse(int milliseconds) {
    if (!isRidingWithPad()) return;
    const Rumble r = RumbleFor(milliseconds);
    input_->Rumble(r.low, r.high, static_cast<uint32_t>(r.milliseconds));
}

void GamepadVibration::Stop() {
    if (input_->activeGamepad() != engine::kNoGamepad) input_->Rumble(0.0f, 0.0f, 0);
}

}  // namespace platform
