#pragma once

#include <SDL_gamecontroller.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/GamepadInfo.hpp"
#include "engine/input/GamepadStartResult.hpp"

namespace engine {

// Owns the SDL game controllers that are plugged in. Input forwards device events
// here and records the pads this opens; every call is safe, and does nothing, when
// the controller subsystem is not running (headless runs, tests).
//
// Mappings: SDL reads SDL_GAMECONTROLLERCONFIG from the environment itself. Start
// also loads the file named by SDL_GAMECONTROLLERCONFIG_FILE and the app's own
// gamecontrollerdb.txt, and reports what each gave, since SDL alone stays silent
// when a file is missing or malformed.
class GamepadManager {
public:
    GamepadManager() = default;
    ~GamepadManager();
    GamepadManager(const GamepadManager&) = delete;
    GamepadManager& operator=(const GamepadManager&) = delete;

    // Starts the controller subsystem when the app has not, loads the mappings, then
    // opens the controllers already present. `mappingsFile` may be empty.
    // The environment file was read by SDL already when it started the subsystem; it
    // is loaded again here so that a bad path shows up in the messages.
    GamepadStartResult Start(const std::string& mappingsFile);
    bool isAvailable() const { return isAvailable_; }

    // Adds the mappings for this platform from a gamecontrollerdb.txt-style file. Returns
    // how many were new (updates of known pads do not count), or -1 with a message
    // appended to `messages`.
    static int LoadMappingsFile(const std::string& path, std::vector<std::string>& messages);

    // By SDL device index (SDL_CONTROLLERDEVICEADDED, SDL_JOYDEVICEADDED). Nothing when the
    // device is no game controller, could not be opened, or is already open.
    std::optional<GamepadInfo> Open(int deviceIndex);
    // Every controller present and not yet open.
    std::vector<GamepadInfo> OpenPresent();
    // False when the id was not open here.
    bool Close(GamepadId id);
    void CloseAll();
    bool isOpen(GamepadId id) const;
    int openCount() const { return static_cast<int>(open_.size()); }

    // Strengths 0..1 for the low and high frequency motors. False when the pad is not
    // open or cannot rumble.
    bool Rumble(GamepadId id, float low, float high, uint32_t milliseconds);

private:
    struct Entry {
        GamepadId id;
        SDL_GameController* controller;
    };

    std::vector<Entry> open_;
    bool isAvailable_ = false;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
