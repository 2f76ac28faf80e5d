#pragma once

#include <cstdint>

#include "engine/audio/Envelope.hpp"
#include "engine/audio/SynthFilter.hpp"
#include "engine/audio/SynthRepeat.hpp"
#include "engine/audio/Waveform.hpp"
#include "engine/content/FieldTable.hpp"

namespace engine {

// One synthesised voice: an oscillator (or noise) shaped by pitch movement,
// filters, an envelope and a little dirt. Sounds layer several voices; music
// instruments are made of the same voices, with the note choosing the pitch.
//
// Signal order: oscillator -> tremolo -> low-pass -> high-pass -> envelope ->
// drive -> bit crush -> gain and pan.
struct SynthVoice {
    Waveform wave{};
    float duty{};  // square waves: share of the cycle spent high

    // Pitch. For noise a frequency means "hold each random value for one cycle"
    // (0: plain white noise). In an instrument a voice without `hasFixedFreq`
    // takes the note's frequency.
    float freq{};
    bool hasFixedFreq = true;  // decided by the reader, not written in the file
    float transpose{};         // semitones
    float freqEnd{};           // sweep target, Hz (0: no sweep); scaled with the voice's pitch
    float sweepSemis{};        // or a sweep in semitones, for voices the note tunes
    float sweepTime{};         // seconds; 0 sweeps over the whole voice
    bool isSweepLinear{};

    int unison{};    // oscillators stacked, 1..7
    float detune{};  // cents between the outermost of them

    float vibratoRate{};   // Hz
    float vibratoDepth{};  // semitones, peak
    float vibratoDelay{};  // seconds before it starts
    Waveform vibratoShape{};
    float tremoloRate{};   // Hz
    float tremoloDepth{};  // 0..1 of the level
    Waveform tremoloShape{};

    float fmRatio{};     // modulator frequency / carrier frequency; 0: no FM
    float fmIndex{};     // phase modulation depth, radians
    float fmIndexEnd{};  // glides there over the voice; below 0 keeps fmIndex

    Envelope env;
    float length{};  // gate seconds; below 0: attack + decay
    float start{};   // offset in the sound, seconds

    SynthFilter lowpass;
    SynthFilter highpass;
    float drive{};      // tanh saturation amount; 0 is clean
    int crushBits{};    // 0: off
    float crushRate{};  // sample-and-hold rate, Hz; 0: off

    float gain{};
    float pan{};  // -1 left .. 1 right
    SynthRepeat repeat;
    std::uint32_t seed{};  // mixed with the sound's name
    // A stand-in for a spoken line: left out when the recording of the line is there.
    bool isFallback{};

    // Defaults, ranges and the meaning of every field: Fields(). The reader of the
    // sound file adds the rules that depend on where a voice stands (a sound's voice
    // needs a pitch, an instrument's may take the note's).
    SynthVoice() { Fields().SetDefaults(*this); }
    static const FieldTable<SynthVoice>& Fields();

    [[nodiscard]] float Gate() const { return length >= 0.0f ? length : env.attack + env.decay; }
};

}  // namespace engine
