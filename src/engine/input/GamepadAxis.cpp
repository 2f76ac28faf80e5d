#include "engine/input/GamepadAxis.hpp"

#include <array>

#include "engine/input/NameMatch.hpp"

namespace engine {
namespace {

constexpr std::array<std::string_view, kGamepadAxisCount> kNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

}  // namespace

std::string_view GamepadAxisName(GamepadAxis axis) {
    const auto index = static_cast<size_t>(axis);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (NamesMatch(kNames[i], name)) return static_cast<GamepadAxis>(i);
    }
    return std::nullopt;
}

}  // namespace engine
