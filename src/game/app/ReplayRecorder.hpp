#pragma once

#include <utility>
#include <vector>

#include "engine/core/Vector2.hpp"
#include "game/app/Replay.hpp"

namespace game {

class GameWorld;

// Writes down, after every simulated frame, what the game read from the player in it
// (each named action's press, release or tap, focus, pointers on the canvas) and, once
// a second, the race's digest. Whoever drives the frames calls AfterFrame.
class ReplayRecorder {
public:
    // `header` says what the run was started with; its frames and digests are filled here.
    ReplayRecorder(GameWorld& world, Replay header);

    void AfterFrame();
    int64_t frames() const { return replay_.frames; }
    // The finished replay, with the state of the last frame.
    Replay Finish();

private:
    void CaptureInput();
    void AddDigest();

    GameWorld& world_;
    Replay replay_;
    std::vector<std::pair<int, engine::Vector2>> pointers_;  // last place of each pointer held
};

}  // namespace game
