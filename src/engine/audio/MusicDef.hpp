#pragma once

#include <vector>

#include "engine/audio/MusicInstrument.hpp"
#include "engine/audio/MusicTrack.hpp"
#include "engine/audio/SynthEcho.hpp"
#include "engine/content/FieldTable.hpp"

namespace engine {

// A looping theme: tracks of notes rendered once into a clip exactly `bars`
// long, with whatever rings past the end folded back onto the start so the
// loop is seamless.
struct MusicDef {
    float bpm{};
    int bars{};
    int beatsPerBar{};
    float swing{};  // 0..0.5: how far off-beat eighths are pushed late, in eighths
    std::vector<MusicInstrument> instruments;
    std::vector<MusicTrack> tracks;
    SynthEcho echo;
    float peak{};
    float gain{};

    // "instruments", "phrases" and "tracks" are read by SoundBankReader, which keeps
    // only the instruments the tracks play.
    MusicDef() { Fields().SetDefaults(*this); }
    static const FieldTable<MusicDef>& Fields();

    [[nodiscard]] double beats() const { return static_cast<double>(bars) * beatsPerBar; }
    [[nodiscard]] double seconds() const { return beats() * 60.0 / bpm; }
};

}  // namespace engine
