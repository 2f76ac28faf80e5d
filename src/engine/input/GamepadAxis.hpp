#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Sticks read -1..1 (Y is positive downwards, as SDL reports it); triggers read 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

constexpr bool IsTrigger(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

// "LeftX", "RightTrigger"; out-of-range values read "".
std::string_view GamepadAxisName(GamepadAxis axis);
// Case-insensitive.
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace engine
