#pragma once

#include <cstdint>

#include "game/app/RunReport.hpp"

namespace game {

class ArenaLevelMap;
class GameWorld;

// Steps a game world frame by frame and watches the race, for headless runs, the
// level checker, tests and benchmarks.
class RaceRunner {
public:
    static constexpr float kFrameDelta = 1.0f / 60.0f;

    RaceRunner(GameWorld& world, int level, uint64_t seed);

    // Steps the scene one 1/60 s frame and looks at the race.
    void Frame();
    // Looks at the race after a frame somebody else stepped (the windowed game's own loop).
    void Observe();
    // The level has been decided (won or lost) and its result is up.
    bool isDone() const { return done_; }
    int64_t frames() const { return frames_; }
    RunReport Report() const;

    // Runs until the race is decided or `maxFrames` have passed.
    static RunReport Run(GameWorld& world, int level, uint64_t seed, int64_t maxFrames);

private:
    // Holds the round changes made since the last look to the riders' own goals.
    void CheckRoundChanges(const ArenaLevelMap& arena);

    GameWorld& world_;
    RunReport report_;
    int64_t frames_ = 0;
    bool done_ = false;
    bool sawFinish_ = false;
    size_t roundChangesSeen_ = 0;
};

}  // namespace game
