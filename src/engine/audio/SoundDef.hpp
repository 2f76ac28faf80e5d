#pragma once

#include <algorithm>
#include <vector>

#include "engine/audio/SpeechLine.hpp"
#include "engine/audio/SynthEcho.hpp"
#include "engine/audio/SynthRepeat.hpp"
#include "engine/audio/SynthVoice.hpp"

namespace engine {

// A sound effect: layered voices, optionally repeated as a whole, through an
// echo, normalised to `peak` and then scaled by `gain`.
struct SoundDef {
    std::vector<SynthVoice> voices;
    SynthRepeat repeat;
    SynthEcho echo;
    float transpose = 0.0f;  // semitones for every voice
    float peak = 0.9f;
    bool normalize = true;  // off: levels as synthesised, only clamped at full scale
    float gain = 1.0f;      // after normalising; at most 1 so it can never clip
    bool isStereo = false;  // set when any voice is panned
    // A seamless loop (a flame, a motor): the clip lasts until the last gate
    // closes and release tails wrap round onto its start, which crossfades the
    // seam; no fade at the ends.
    bool isLoop = false;
    // Spoken lines mixed in when their recordings exist (see SpeechLine).
    std::vector<SpeechLine> speech;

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
