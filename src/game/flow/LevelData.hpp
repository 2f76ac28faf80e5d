#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Vector2.hpp"
#include "game/flow/LevelTuning.hpp"

namespace game {

// One level as authored in content/levels/*.json: its tuning and its rounds. Round
// coordinates are local to the round (the start line is at x = -5, the goal at
// `goal`); the arena lays rounds out 20 units apart vertically.
struct LevelData {
    struct Ground {
        // The top surface from left to right; the piece is filled down to `bottom`.
        // A closed piece is a free-standing block outlined by `points`.
        std::vector<engine::Vector2> points;
        float bottom = -8.0f;
        bool closed = false;
        std::string style;  // ground look; empty for the chapter's own
    };
    // A placed object: its type's name, where it stands in its round, and what its
    // type read from the rest of the entry (see LevelObjectRegistry).
    struct Object {
        std::string type;
        engine::Vector2 position;
        std::any def;
    };
    struct Round {
        float goal = 0.0f;
        std::vector<float> triggers;
        std::vector<Ground> ground;
        std::vector<Object> objects;
    };

    std::string file;
    std::string name;
    LevelTuning tuning;
    std::vector<Round> rounds;
};

}  // namespace game
