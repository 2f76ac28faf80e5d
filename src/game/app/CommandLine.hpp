#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The launcher's flags. Parsing never exits: it returns what to do, or an error
// message for exit code 2.
struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool fullscreen = false;
    bool windowed = false;
    bool mute = false;
    bool debugKeys = false;
    bool showVersion = false;
    bool showHelp = false;
    uint64_t seed = 0;
    bool haveSeed = false;
    int level = -1;  // -1: the usual start
    int64_t frames = -1;
    int seconds = -1;  // of play: game time at full speed, whatever the frame rate
    std::string profile;
    std::string content;
    std::string record;                                        // write a replay of this run to this file
    std::string replay;                                        // play this replay back and check it
    std::string panel;                                         // a screen to open once the game is up
    std::vector<std::pair<int64_t, std::string>> screenshots;  // frame -> PNG path
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace game
