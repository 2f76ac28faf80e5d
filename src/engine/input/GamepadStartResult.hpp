#pragma once

#include <string>
#include <vector>

#include "engine/input/GamepadInfo.hpp"

namespace engine {

// What starting controller support found. Without it the game still runs (keyboard,
// mouse and touch); `messages` are for the log.
struct GamepadStartResult {
    bool isAvailable = false;
    int mappingsAdded = 0;            // new mappings from the files Start loaded
    std::vector<GamepadInfo> opened;  // controllers present at start
    std::vector<std::string> messages;
};

}  // namespace engine
