#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Vector2.hpp"

namespace game {

// Remembers the physics step and the place a track probe last looked from. The track
// only changes when physics steps, and displays refresh faster than physics steps: a
// probe from the same place within the same step would only find what the last one
// found. A bike moved by hand (a teleport) is a new place, so it is probed again.
class ProbeMemo {
public:
    // True when a probe from `at` in `step` repeats the last one; otherwise this probe is
    // the one remembered.
    bool Repeats(uint64_t step, engine::Vector2 at) {
        if (step == step_ && at.x == at_.x && at.y == at_.y) return true;
        step_ = step;
        at_ = at;
        return false;
    }

private:
    uint64_t step_ = std::numeric_limits<uint64_t>::max();
    engine::Vector2 at_;
};

}  // namespace game
