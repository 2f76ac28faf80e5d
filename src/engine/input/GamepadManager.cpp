/*
 * Opens SDL game controllers, keeps their handles in a list keyed by instance id, and closes them
 * again. Start brings up the subsystem if needed, loads the mapping files, then has OpenPresent
 * pass every device index to Open. From then on a pad is found by its id, because device indices
 * shift as devices come and go. Failures are reported through return values, messages or the log.
 */
#include "engine/input/GamepadManager.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

bool SubsystemRunning() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

Uint16 MotorStrength(float value) {
    return static_cast<Uint16>(std::lround(std::clamp(value, 0.0f, 1.0f) * 65535.0f));
}

}  // namespace

GamepadManager::~GamepadManager() {
    // The handles have to be closed while the subsystem still runs. It is shut down afterwards
    // only if Start was what brought it up.
    CloseAll();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GamepadStartResult GamepadManager::Start(const std::string& mappingsFile) {
    GamepadStartResult result;
    if (!SubsystemRunning()) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            result.messages.push_back(std::string("no game controller support: ") + SDL_GetError());
            isAvailable_ = false;
            return result;
        }
        ownsSubsystem_ = true;
    }
    isAvailable_ = true;
    result.isAvailable = true;

    auto load = [&result](const std::string& path) {
        const int added = LoadMappingsFile(path, result.messages);
        // On -1 LoadMappingsFile has already added its own message, so the total stays untouched.
        if (added >= 0) {
            result.mappingsAdded += added;
            result.messages.push_back("controller mappings: " + std::to_string(added) + " new from " + path);
        }
    };
    if (const char* envFile = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE");
        envFile != nullptr && *envFile != '\0') {
        load(envFile);
    }
    if (!mappingsFile.empty()) {
        // The bundled database is optional: a missing one is worth a line, not a warning.
        std::error_code ec;
        // The error_code overload keeps a failed lookup from throwing; such a path is then
        // reported as missing.
        if (std::filesystem::exists(mappingsFile, ec)) {
            load(mappingsFile);
        } else {
            result.messages.push_back("no controller mappings file at " + mappingsFile);
        }
    }
    // Joysticks that only gained a mapping just now got no SDL_CONTROLLERDEVICEADDED.
    result.opened = OpenPresent();
    return result;
}

int GamepadManager::LoadMappingsFile(const std::string& path, std::vector<std::string>& messages) {
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0) {
        messages.push_back("cannot read controller mappings from " + path + ": " + SDL_GetError());
    }
    return added;
}

std::optional<GamepadInfo> GamepadManager::Open(int deviceIndex) {
    if (!SubsystemRunning()) return std::nullopt;
    if (deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks() || !SDL_IsGameController(deviceIndex)) {
        return std::nullopt;
    }
    const GamepadId id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Checking the id before opening keeps one entry per pad. SDL counts repeated opens of a
    // device, so a second one would need a second close.
    if (id < 0 || isOpen(id)) return std::nullopt;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("cannot open game controller: ") + SDL_GetError());
        return std::nullopt;
    }
    open_.push_back(Entry{id, controller});
    const char* name = SDL_GameControllerName(controller);
    // SDL can return a null name, which must not reach std::string.
    GamepadInfo info{id, name != nullptr && *name != '\0' ? name : "Game controller"};
    Log::Info("game controller connected: " + info.name);
    return info;
}

std::vector<GamepadInfo> GamepadManager::OpenPresent() {
    std::vector<GamepadInfo> opened;
    if (!SubsystemRunning()) return opened;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (auto info = Open(i)) opened.push_back(std::move(*info));
    }
    return opened;
}

bool GamepadManager::Close(GamepadId id) {
    const auto it = std::find_if(open_.begin(), open_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == open_.end()) return false;
    // The entry holds the handle, so it is closed before the entry is erased.
    SDL_GameControllerClose(it->controller);
    open_.erase(it);
    return true;
}

void GamepadManager::CloseAll() {
    for (const Entry& e : open_) SDL_GameControllerClose(e.controller);
    open_.clear();
}

bool GamepadManager::isOpen(GamepadId id) const {
    return std::any_of(open_.begin(), open_.end(), [id](const Entry& e) { return e.id == id; });
}

bool GamepadManager::Rumble(GamepadId id, float low, float high, uint32_t milliseconds) {
    for (const Entry& e : open_) {
        if (e.id == id) {
            return SDL_GameControllerRumble(e.controller, MotorStrength(low), MotorStrength(high),
                                            milliseconds) == 0;
        }
    }
    return false;
}

}  // namespace engine
