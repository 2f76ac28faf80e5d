#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Buttons of the standard controller layout (Xbox names: A is the bottom face button).
enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// "A", "LeftShoulder", "DpadUp"; out-of-range values read "".
std::string_view GamepadButtonName(GamepadButton button);
// Case-insensitive.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

}  // namespace engine
