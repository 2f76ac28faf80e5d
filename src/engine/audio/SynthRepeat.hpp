#pragma once

#include "engine/content/FieldTable.hpp"

namespace engine {

// Plays a voice (or a whole sound) `count` times, `interval` seconds apart,
// each time `pitchStep` semitones higher and `gainStep` times as loud. The
// jitters add a random spread (seconds, semitones, fraction of gain) drawn
// from the sound's seed, so a burst sounds played, not pasted.
struct SynthRepeat {
    int count{};
    float interval{};
    float pitchStep{};
    float gainStep{};
    float jitter{};
    float pitchJitter{};
    float gainJitter{};

    SynthRepeat() { Fields().SetDefaults(*this); }
    constexpr SynthRepeat(int count_, float interval_, float pitchStep_, float gainStep_, float jitter_,
                          float pitchJitter_, float gainJitter_)
        : count(count_),
          interval(interval_),
          pitchStep(pitchStep_),
          gainStep(gainStep_),
          jitter(jitter_),
          pitchJitter(pitchJitter_),
          gainJitter(gainJitter_) {}
    static const FieldTable<SynthRepeat>& Fields();
};

}  // namespace engine
