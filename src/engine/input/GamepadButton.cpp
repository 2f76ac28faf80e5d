/*
 * Turns controller buttons into text names and back through one name table.
 */
#include "engine/input/GamepadButton.hpp"

#include <array>

#include "engine/input/NameMatch.hpp"

namespace engine {
namespace {

// The entries stand in the enumerator order of GamepadButton, so a new button needs its name at
// the matching position.
constexpr std::array<std::string_view, kGamepadButtonCount> kNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DpadUp",
    "DpadDown",
    "DpadLeft",
    "DpadRight",
};

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) { return NameIn(kNames, button); }

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return ValueNamed<GamepadButton>(kNames, name);
}

}  // namespace engine
