#pragma once

#include <vector>

#include "engine/audio/MusicInstrument.hpp"
#include "engine/audio/MusicTrack.hpp"
#include "engine/audio/SynthEcho.hpp"

namespace engine {

// A looping theme: tracks of notes rendered once into a clip exactly `bars`
// long, with whatever rings past the end folded back onto the start so the
// loop is seamless.
struct MusicDef {
    float bpm = 120.0f;
    int bars = 8;
    int beatsPerBar = 4;
    float swing = 0.0f;  // 0..0.5: how far off-beat eighths are pushed late, in eighths
    std::vector<MusicInstrument> instruments;
    std::vector<MusicTrack> tracks;
    SynthEcho echo;
    float peak = 0.85f;
    float gain = 1.0f;

    [[nodiscard]] double beats() const { return static_cast<double>(bars) * beatsPerBar; }
    [[nodiscard]] double seconds() const { return beats() * 60.0 / bpm; }
};

}  // namespace engine
