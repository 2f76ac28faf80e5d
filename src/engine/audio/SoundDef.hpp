#pragma once

#include <algorithm>
#include <vector>

#include "engine/audio/SpeechLine.hpp"
#include "engine/audio/SynthEcho.hpp"
#include "engine/audio/SynthRepeat.hpp"
#include "engine/audio/SynthVoice.hpp"
#include "engine/content/FieldTable.hpp"

namespace engine {

// A sound effect: layered voices, optionally repeated as a whole, through an
// echo, normalised to `peak` and then scaled by `gain`.
struct SoundDef {
    std::vector<SynthVoice> voices;
    SynthRepeat repeat;
    SynthEcho echo;
    float transpose{};  // semitones for every voice
    float peak{};
    bool normalize{};       // off: levels as synthesised, only clamped at full scale
    float gain{};           // after normalising; at most 1 so it can never clip
    bool isStereo = false;  // set by the reader when any voice is panned
    // A seamless loop (a flame, a motor): the clip lasts until the last gate
    // closes and release tails wrap round onto its start, which crossfades the
    // seam; no fade at the ends.
    bool isLoop{};
    // Spoken lines mixed in when their recordings exist (see SpeechLine).
    std::vector<SpeechLine> speech;

    // The keys of a sound in the sound file. "extends" and "voices" are read by
    // SoundBankReader, which knows the other sounds.
    SoundDef() { Fields().SetDefaults(*this); }
    static const FieldTable<SoundDef>& Fields();

    // Seconds the loop lasts: the latest voice gate to close.
    [[nodiscard]] double LoopSeconds() const {
        double end = 0.0;
        for (const SynthVoice& v : voices) {
            end =
                std::max(end, static_cast<double>(v.start) + v.Gate() +
                                  (std::max(1, v.repeat.count) - 1) * static_cast<double>(v.repeat.interval));
        }
        return end + (std::max(1, repeat.count) - 1) * static_cast<double>(repeat.interval);
    }
};

}  // namespace engine
