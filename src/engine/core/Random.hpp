#pragma once

#include <cstdint>

#include "engine/core/Vector2.hpp"
#include "engine/core/Vector3.hpp"

namespace engine {

// A PCG32 generator. A scene has two, both seeded from the run's seed (the command
// line's), so a run can be repeated exactly: `random` for everything that decides what
// happens, `cosmeticRandom` for draws that only change what is seen (particles, camera
// shake). Drawn frames come at their own pace; keeping their draws apart means how many
// frames were drawn can never change the race. A purpose that must not depend on what
// came before it (who races in a level) seeds a generator of its own with Derive.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    // Where the sequence stands: two generators with the same state draw the same numbers.
    uint64_t state() const { return state_; }
    // A seed for stream `stream` of the run seeded with `seed`: well mixed, so nearby
    // seeds and streams give unrelated sequences.
    static uint64_t Derive(uint64_t seed, uint64_t stream);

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
