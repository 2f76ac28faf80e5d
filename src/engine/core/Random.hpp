#pragma once

#include <cstdint>

#include "engine/core/Vector2.hpp"
#include "engine/core/Vector3.hpp"

namespace engine {

// The one shared generator of a scene (PCG32). Seeded from the command line so a run
// can be repeated exactly; nothing else in the game may draw random numbers.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    // Where the sequence stands: two generators with the same state draw the same numbers.
    uint64_t state() const { return state_; }

    // Integer range, upper bound excluded; returns lo when hi <= lo.
    int Range(int lo, int hi);
    // Float range, both ends included.
    float Range(float lo, float hi);
    // Uniform in [0, 1], both ends included.
    float value();
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();

    uint32_t NextU32();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
    uint64_t seed_ = 0;
};

}  // namespace engine
