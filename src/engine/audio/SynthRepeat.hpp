#pragma once

namespace engine {

// Plays a voice (or a whole sound) `count` times, `interval` seconds apart,
// each time `pitchStep` semitones higher and `gainStep` times as loud. The
// jitters add a random spread (seconds, semitones, fraction of gain) drawn
// from the sound's seed, so a burst sounds played, not pasted.
struct SynthRepeat {
    int count = 1;
    float interval = 0.0f;
    float pitchStep = 0.0f;
    float gainStep = 1.0f;
    float jitter = 0.0f;
    float pitchJitter = 0.0f;
    float gainJitter = 0.0f;
};

}  // namespace engine
