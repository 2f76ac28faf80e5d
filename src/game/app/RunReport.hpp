#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/combat/Weapon.hpp"

namespace game {

class GameWorld;

// What a headless race came to, as one line of JSON.
struct RunReport {
    int level = 0;
    uint64_t seed = 0;
    std::string outcome = "timeout";  // win, loss or timeout
    std::string winner = "none";
    float raceTime = 0.0f;
    int rounds = 0;
    int64_t frames = 0;
    int kills = 0;
    int stars = 0;
    int botsSpawned = 0;
    int rescues = 0;
    int failedRescues = 0;
    // Round changes that did not happen at the rider's own goal (a goal that caught a
    // rider of another round), and the first of them in words.
    int strayRoundChanges = 0;
    std::string firstStrayRoundChange;
    // By `Weapon` kind, every rider's: shots fired and cuts landed, and killing blows.
    std::array<int, kWeaponKindCount> weaponUses{};
    std::array<int, kWeaponKindCount> weaponKills{};

    std::string ToJson() const;
};

}  // namespace game
