#pragma once

#include <string>
#include <vector>

namespace game {

// The launcher: reads the command line, opens the profile and the content, builds
// the game world and runs the frame loop, with a window or headless.
class GameApp {
public:
    static int Main(const std::vector<std::string>& args);
};

}  // namespace game
