#pragma once

namespace engine {

// A one-pole filter (or a few in a row) whose cutoff glides exponentially from
// `from` to `to` over the voice. A cutoff of 0 switches it off.
struct SynthFilter {
    float from = 0.0f;  // Hz
    float to = 0.0f;    // Hz; 0 keeps `from`
    int poles = 1;      // 1..4, 6 dB per octave each

    [[nodiscard]] bool isActive() const { return from > 0.0f; }
};

}  // namespace engine
