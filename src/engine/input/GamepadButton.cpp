#include "engine/input/GamepadButton.hpp"

#include <array>

#include "engine/input/NameMatch.hpp"

namespace engine {
namespace {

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

std::string_view GamepadButtonName(GamepadButton button) {
    const auto index = static_cast<size_t>(button);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (NamesMatch(kNames[i], name)) return static_cast<GamepadButton>(i);
    }
    return std::nullopt;
}

}  // namespace engine
