/*
 * Converts gamepad axes to names and back through one table, so both directions agree on the
 * spelling.
 */
#include "engine/input/GamepadAxis.hpp"

#include <array>

#include "engine/input/NameMatch.hpp"

namespace engine {
namespace {

// Sized by kGamepadAxisCount: a surplus name fails to compile, while a lacking one leaves an empty
// entry.
constexpr std::array<std::string_view, kGamepadAxisCount> kNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

}  // namespace

std::string_view GamepadAxisName(GamepadAxis axis) { return NameIn(kNames, axis); }

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return ValueNamed<GamepadAxis>(kNames, name);
}

}  // namespace engine
