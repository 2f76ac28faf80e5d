#pragma once

#include <cstdint>
#include <string>

namespace engine {

// SDL's joystick instance id: unique for as long as the program runs, never reused
// after a controller is unplugged.
using GamepadId = int32_t;
inline constexpr GamepadId kNoGamepad = -1;

struct GamepadInfo {
    GamepadId id = kNoGamepad;
    std::string name;
};

}  // namespace engine
