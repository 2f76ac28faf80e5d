#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class GameWorld;

// The state that decides a race, boiled down to one number for the race itself (its
// clocks, the shared random generator, the arena's counters) and one per rider (bodies,
// drive, health, gas, round, life). Two runs that agree on these agree on the race.
class RaceDigest {
public:
    // The race, then the player, then every bot of the level in the order they joined.
    static std::vector<uint64_t> Of(GameWorld& world);
    // "the race", "the player", "bot 2" for a part's index.
    static std::string PartName(size_t index);
};

}  // namespace game
