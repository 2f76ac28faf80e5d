#pragma once

#include <cstdint>

#include "engine/audio/Envelope.hpp"
#include "engine/audio/SynthFilter.hpp"
#include "engine/audio/SynthRepeat.hpp"
#include "engine/audio/Waveform.hpp"

namespace engine {

// One synthesised voice: an oscillator (or noise) shaped by pitch movement,
// filters, an envelope and a little dirt. Sounds layer several voices; music
// instruments are made of the same voices, with the note choosing the pitch.
//
// Signal order: oscillator -> tremolo -> low-pass -> high-pass -> envelope ->
// drive -> bit crush -> gain and pan.
struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float duty = 0.5f;  // square waves: share of the cycle spent high

    // Pitch. For noise a frequency means "hold each random value for one cycle"
    // (0: plain white noise). In an instrument a voice without `hasFixedFreq`
    // takes the note's frequency.
    float freq = 440.0f;
    bool hasFixedFreq = true;
    float transpose = 0.0f;   // semitones
    float freqEnd = 0.0f;     // sweep target, Hz (0: no sweep); scaled with the voice's pitch
    float sweepSemis = 0.0f;  // or a sweep in semitones, for voices the note tunes
    float sweepTime = 0.0f;   // seconds; 0 sweeps over the whole voice
    bool isSweepLinear = false;

    int unison = 1;       // oscillators stacked, 1..7
    float detune = 0.0f;  // cents between the outermost of them

    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones, peak
    float vibratoDelay = 0.0f;  // seconds before it starts
    Waveform vibratoShape = Waveform::Sine;
    float tremoloRate = 0.0f;   // Hz
    float tremoloDepth = 0.0f;  // 0..1 of the level
    Waveform tremoloShape = Waveform::Sine;

    float fmRatio = 0.0f;      // modulator frequency / carrier frequency; 0: no FM
    float fmIndex = 0.0f;      // phase modulation depth, radians
    float fmIndexEnd = -1.0f;  // glides there over the voice; below 0 keeps fmIndex

    Envelope env;
    float length = -1.0f;  // gate seconds; below 0: attack + decay
    float start = 0.0f;    // offset in the sound, seconds

    SynthFilter lowpass;
    SynthFilter highpass;
    float drive = 0.0f;      // tanh saturation amount; 0 is clean
    int crushBits = 0;       // 0: off
    float crushRate = 0.0f;  // sample-and-hold rate, Hz; 0: off

    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    SynthRepeat repeat;
    std::uint32_t seed = 0;  // mixed with the sound's name
    // A stand-in for a spoken line: left out when the recording of the line is there.
    bool isFallback = false;

    [[nodiscard]] float Gate() const { return length >= 0.0f ? length : env.attack + env.decay; }
};

}  // namespace engine
