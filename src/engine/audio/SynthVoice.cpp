/*
 * Describes every file setting of a voice in one main table, with nested tables for vibrato,
 * tremolo, FM and crush. The nested tables work on SynthVoice itself, because those settings are
 * plain members of it, while the envelope, filters and repeat bring tables of their own types.
 * Pitches go through a custom reader that turns note names into Hz, so the members hold
 * frequencies whichever way they were written. The default constructor takes its values from the
 * main table, so a default changed here changes voices built in code too.
 */
#include "engine/audio/SynthVoice.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/MusicNotation.hpp"

namespace engine {

namespace {

// In the order of the Waveform enumerators, so position and value agree: "saw" is at 3, as
// Waveform::Saw is. Add or move names and enumerators together.
constexpr std::string_view kWaveNames[] = {"sine", "square", "triangle", "saw", "noise", "pink", "brown"};
// Position 0 goes with isSweepLinear false and position 1 with true.
constexpr std::string_view kSweepNames[] = {"exp", "linear"};
constexpr FieldBounds<float> kSeconds{0.0f, 30.0f};
// Four octaves either way, for transpose; sweepSemis has its own wider range of 96.
constexpr FieldBounds<float> kSemitones{-48.0f, 48.0f};

// Reads both freq and freqEnd, so a sweep can mix the two spellings, such as from "A4" to 220.
float ReadFreq(const JsonReader& value) {
    if (value.IsString()) {
        const std::string text = value.Get<std::string>();
        const std::optional<float> freq = MusicNotation::NoteFrequency(text);
        // The dereference below relies on Fail not returning when the name did not parse.
        if (!freq) value.Fail("\"" + text + "\" is not a note name like A4, C#5 or Bb3");
        return *freq;
    }
    return value.GetInRange<float>(1.0f, 20000.0f);
}

using F = FieldTable<SynthVoice>;
using V = SynthVoice;

// Rate and depth are required once the group is written; without it both stay 0 and the pitch does
// not swing.
const F& VibratoFields() {
    static const F table(
        "voice vibrato", "Wobbles a voice's pitch.",
        {
            F::Notes("doc"),
            F::Number("rate", &V::vibratoRate, 0.0f, {0.0f, 60.0f}, "Hz", "Wobbles per second").Required(),
            F::Number("depth", &V::vibratoDepth, 0.0f, {0.0f, 24.0f}, "semitones", "Peak pitch swing")
                .Required(),
            F::Number("delay", &V::vibratoDelay, 0.0f, kSeconds, "s", "Time before it starts"),
            F::Choice("shape", &V::vibratoShape, Waveform::Sine, kWaveNames, "Shape of the wobble"),
        });
    return table;
}

// Depth is a share of the level, so it stops at 1: a depth of 0.25 lets the level fall to 0.75 at
// the trough, and 1 lets it fall to silence.
const F& TremoloFields() {
    static const F table(
        "voice tremolo", "Wobbles a voice's level.",
        {
            F::Notes("doc"),
            F::Number("rate", &V::tremoloRate, 0.0f, {0.0f, 100.0f}, "Hz", "Wobbles per second").Required(),
            F::Number("depth", &V::tremoloDepth, 0.0f, {0.0f, 1.0f}, "",
                      "Share of the level it takes away at the trough")
                .Required(),
            F::Choice("shape", &V::tremoloShape, Waveform::Sine, kWaveNames, "Shape of the wobble"),
        });
    return table;
}

// A ratio of 2 on a 440 Hz voice modulates at 880 Hz. The default ratio of 0 lies below the
// allowed 0.01 and stands for no FM. The default indexEnd of -1 is also out of range, which keeps
// "absent" apart from a written 0: absent holds the index, while 0 glides the modulation away.
const F& FmFields() {
    static const F table(
        "voice fm", "Frequency modulation: a second oscillator bends the phase of the voice's own.",
        {
            F::Notes("doc"),
            F::Number("ratio", &V::fmRatio, 0.0f, {0.01f, 32.0f}, "",
                      "Modulator frequency over the voice's frequency")
                .Required(),
            F::Number("index", &V::fmIndex, 0.0f, {0.0f, 50.0f}, "radians", "Depth of the modulation")
                .Required(),
            F::Number("indexEnd", &V::fmIndexEnd, -1.0f, {0.0f, 50.0f}, "radians",
                      "Depth it glides to over the voice; absent keeps index"),
        });
    return table;
}

// Neither field is required alone, so the rule at the end of the table asks for at least one of
// them. An empty crush leaves both at 0 and breaks the rule; bits of 8 alone meets it and leaves
// the rate at 0, which is off.
const F& CrushFields() {
    static const F table("voice crush", "Lo-fi grit: fewer bits, a lower sample rate, or both.",
                         {
                             F::Notes("doc"),
                             F::Number("bits", &V::crushBits, 0, {1, 16}, "",
                                       "Bits kept of each sample; absent keeps them all"),
                             F::Number("rate", &V::crushRate, 0.0f, {100.0f, 44100.0f}, "Hz",
                                       "Sample-and-hold rate; absent keeps the output rate"),
                         },
                         {{"a crush needs bits, a rate or both",
                           [](const V& v) { return v.crushBits > 0 || v.crushRate > 0.0f; }}});
    return table;
}

}  // namespace

// hasFixedFreq has no entry because it is not a file setting; its member initialiser supplies the
// true it starts with.
const FieldTable<SynthVoice>& SynthVoice::Fields() {
    // Nothing in this initialiser may default-construct a SynthVoice: the constructor calls
    // Fields(), and entering a static's initialisation again from within itself is undefined. The
    // default length of -1 makes Gate() use attack + decay, so 0.01 s and 0.2 s give a gate of
    // 0.21 s, whereas a written length of 0 is a real gate of no time.
    static const F table(
        "SynthVoice",
        "One synthesised voice: an oscillator or noise, shaped by pitch movement, filters, an envelope and a "
        "little dirt.",
        {
            F::Notes("doc"),
            F::Choice("wave", &V::wave, Waveform::Sine, kWaveNames,
                      "Oscillator shape; noise, pink and brown are noises"),
            F::Number("duty", &V::duty, 0.5f, {0.01f, 0.99f}, "",
                      "Square waves: share of the cycle spent high"),
            F::Custom<float>(
                "freq", &V::freq, 440.0f, "number from 1 to 20000, or a note name such as \"A4\"", "Hz",
                "Pitch. Required for a sound's tonal voices; an instrument's tonal voice without it plays "
                "the note; for \"noise\" it holds each random value for one cycle; pink and brown take none",
                ReadFreq),
            F::Custom<float>("freqEnd", &V::freqEnd, 0.0f, "number from 1 to 20000, or a note name", "Hz",
                             "Pitch the voice sweeps to; 0 for no sweep", ReadFreq),
            F::Choice("sweep", &V::isSweepLinear, false, kSweepNames,
                      "How the pitch sweeps: evenly in semitones, or in Hz"),
            F::Number("sweepTime", &V::sweepTime, 0.0f, kSeconds, "s",
                      "Length of the sweep; 0 sweeps over the whole voice"),
            F::Number("sweepSemis", &V::sweepSemis, 0.0f, {-96.0f, 96.0f}, "semitones",
                      "A sweep as a pitch step, for voices the note tunes"),
            F::Number("transpose", &V::transpose, 0.0f, kSemitones, "semitones", "Shifts the voice's pitch"),
            F::Number("unison", &V::unison, 1, {1, 7}, "", "Oscillators stacked for a thicker sound"),
            F::Number("detune", &V::detune, 0.0f, {0.0f, 100.0f}, "cents",
                      "Spread between the outermost unison oscillators"),
            F::Group("vibrato", VibratoFields(), "Pitch wobble; absent for none"),
            F::Group("tremolo", TremoloFields(), "Level wobble; absent for none"),
            F::Group("fm", FmFields(), "Frequency modulation; absent for none"),
            F::Object("env", &V::env, Envelope::Fields(), "Level over the gate",
                      "[a, d, s, r] or [a, d, s, r, curve]", &Envelope::FromArray),
            F::Number("length", &V::length, -1.0f, kSeconds, "s", "Gate length; absent lasts attack + decay"),
            F::Number("start", &V::start, 0.0f, kSeconds, "s", "Where in the sound the voice begins"),
            F::Object("lowpass", &V::lowpass, SynthFilter::Fields(), "Low-pass filter; absent for none",
                      "a cutoff in Hz, or [from, to]", &SynthFilter::FromShorthand),
            F::Object("highpass", &V::highpass, SynthFilter::Fields(), "High-pass filter; absent for none",
                      "a cutoff in Hz, or [from, to]", &SynthFilter::FromShorthand),
            F::Number("drive", &V::drive, 0.0f, {0.0f, 50.0f}, "", "Saturation; 0 is clean"),
            F::Group("crush", CrushFields(), "Bit crusher; absent for none"),
            F::Number("gain", &V::gain, 1.0f, {0.0f, 4.0f}, "", "Level of the voice in its sound"),
            F::Number("pan", &V::pan, 0.0f, {-1.0f, 1.0f}, "", "-1 left, 0 centre, 1 right"),
            F::Object("repeat", &V::repeat, SynthRepeat::Fields(),
                      "Plays the voice several times; absent plays it once"),
            F::Number("seed", &V::seed, 0u, {0u, 0xFFFFFFFFu}, "",
                      "Random seed of the noise and jitters, mixed with the sound's name"),
            F::Flag("fallback", &V::isFallback, false,
                    "Stands in for the sound's speech; left out when the recording is there"),
        });
    return table;
}

}  // namespace engine
