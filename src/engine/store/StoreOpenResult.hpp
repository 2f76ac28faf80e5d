#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.hpp"

namespace engine {

// What opening the profile produced. `store` is never null: when no file could be
// used it is an in-memory store and `isPersistent` is false. `messages` are written
// for the player (what happened to their profile, and whether progress is kept).
struct StoreOpenResult {
    std::unique_ptr<SettingsStore> store;
    std::vector<std::string> messages;
    bool isPersistent = false;
};

}  // namespace engine
