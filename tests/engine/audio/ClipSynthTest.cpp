/*
 * Renders small sound definitions with ClipSynth and measures the samples through SignalProbe:
 * pitch by zero crossings, loudness by peak and RMS, timing by onsets. Tone and Single build a
 * plain voice and wrap it in a sound, and the tests then change the fields they are about.
 * Expected values are worked out from the definition and not taken from stored audio, so
 * tolerances cover the error of measuring. Normalisation has to be switched off wherever absolute
 * level is the subject.
 */
#include "engine/audio/ClipSynth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SignalProbe.hpp"

namespace {

using engine::AudioClip;
using engine::ClipSynth;
using engine::Envelope;
using engine::SoundDef;
using engine::SynthVoice;
using engine::Waveform;
using engine::test::SignalProbe;

// A steady tone with 5 ms ramps at both ends, so that a window placed inside them sees constant
// pitch and level.
SynthVoice Tone(float freq, float length, Waveform wave = Waveform::Sine) {
    SynthVoice v;
    v.wave = wave;
    v.freq = freq;
    v.env = Envelope{0.005f, 0.0f, 1.0f, 0.005f, 1.0f};
    v.length = length;
    return v;
}

SoundDef Single(const SynthVoice& voice) {
    SoundDef sound;
    sound.voices.push_back(voice);
    return sound;
}

// The sizes are compared first because this form of std::equal reads as many samples from b as a
// holds.
bool SameSamples(const AudioClip& a, const AudioClip& b) {
    return a.samples().size() == b.samples().size() &&
           std::equal(a.samples().begin(), a.samples().end(), b.samples().begin());
}

class ClipSynthTest : public testing::Test {
protected:
    ClipSynth synth;
};

TEST_F(ClipSynthTest, SameDefinitionAndNameGiveTheSameSamples) {
    SoundDef sound;
    sound.voices.push_back(Tone(300.0f, 0.3f, Waveform::Saw));
    SynthVoice noise = Tone(0.0f, 0.3f, Waveform::Noise);
    noise.lowpass.from = 2000.0f;
    noise.repeat = {4, 0.05f, 1.0f, 0.9f, 0.02f, 0.5f, 0.3f};
    sound.voices.push_back(noise);
    sound.repeat = {2, 0.4f, 0.0f, 1.0f, 0.05f, 0.0f, 0.0f};
    sound.echo = {0.1f, 0.4f, 0.3f};

    // Rendered again by the same synth and by a new one: neither earlier renders nor the instance
    // may influence the samples.
    const AudioClip first = synth.Render("burst", sound);
    EXPECT_TRUE(SameSamples(first, synth.Render("burst", sound)));
    EXPECT_TRUE(SameSamples(first, ClipSynth().Render("burst", sound)));
    // The name seeds the noise and the jitter, so two sounds built alike still differ.
    EXPECT_FALSE(SameSamples(first, synth.Render("burst2", sound)));
}

TEST_F(ClipSynthTest, NamedNotesAndFixedFrequenciesAreInTune) {
    const AudioClip clip = synth.Render("a440", Single(Tone(440.0f, 1.0f)));
    EXPECT_NEAR(SignalProbe(clip).ZeroCrossingHz(0.1, 0.9), 440.0, 2.0);
    SynthVoice square = Tone(110.0f, 1.0f, Waveform::Square);
    // Twelve semitones are one octave, so 110 Hz must sound at 220 Hz.
    square.transpose = 12.0f;
    EXPECT_NEAR(SignalProbe(synth.Render("square", Single(square))).ZeroCrossingHz(0.1, 0.9), 220.0, 2.0);
}

// One glide shape and the pitch it should have at time t. The lambdas below capture nothing, so
// they convert to the plain function pointer.
struct SweepCase {
    const char* name;
    bool isLinear;
    double (*expected)(double t);
};

class SweepTest : public ClipSynthTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, FrequencyFollowsTheGlide) {
    SynthVoice v = Tone(200.0f, 1.0f);
    v.freqEnd = 800.0f;
    v.sweepTime = 1.0f;
    v.isSweepLinear = GetParam().isLinear;
    const AudioClip clip = synth.Render("sweep", Single(v));
    const SignalProbe probe(clip);
    // Each window is 0.1 s wide and centred on t. Halfway, the exponential glide is at 200 × 4^0.5
    // = 400 Hz and the linear one at 500 Hz, so the 3% tolerance cannot confuse them.
    for (const double t : {0.15, 0.5, 0.85}) {
        const double expected = GetParam().expected(t);
        EXPECT_NEAR(probe.ZeroCrossingHz(t - 0.05, t + 0.05), expected, expected * 0.03)
            << "at " << t << " s";
    }
}

// The base 4 in the exponential case is the ratio of end to start, 800 / 200, and the linear slope
// of 600 is their difference.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SweepTest,
    testing::Values(SweepCase{"Exponential", false, [](double t) { return 200.0 * std::pow(4.0, t); }},
                    SweepCase{"Linear", true, [](double t) { return 200.0 + 600.0 * t; }}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST_F(ClipSynthTest, SweepTimeShorterThanTheVoiceHoldsTheTarget) {
    SynthVoice v = Tone(1000.0f, 0.6f);
    v.freqEnd = 250.0f;
    v.sweepTime = 0.1f;
    const AudioClip clip = synth.Render("drop", Single(v));
    // Measured from 0.2 s, after the 0.1 s glide has finished.
    EXPECT_NEAR(SignalProbe(clip).ZeroCrossingHz(0.2, 0.6), 250.0, 5.0);
}

TEST_F(ClipSynthTest, NormalisingBringsTheLoudestSampleToThePeakWithoutClipping) {
    SoundDef sound;
    for (const float f : {110.0f, 220.0f, 330.0f}) {
        SynthVoice v = Tone(f, 0.3f, Waveform::Saw);
        // Makes the three layers add up far beyond full scale, so the render has to be scaled
        // down.
        v.gain = 4.0f;
        sound.voices.push_back(v);
    }
    sound.peak = 0.9f;
    const AudioClip clip = synth.Render("loud", sound);
    EXPECT_NEAR(SignalProbe(clip).Peak(), 0.9f, 0.001f);

    sound.gain = 0.5f;
    // Gain applies after normalising: 0.9 × 0.5 = 0.45. Applied before, it would be cancelled out
    // and the peak would stay at 0.9.
    EXPECT_NEAR(SignalProbe(synth.Render("loud", sound)).Peak(), 0.45f, 0.001f);

    // Left as synthesised, the same layers pile up past full scale and are clamped.
    sound.normalize = false;
    sound.gain = 1.0f;
    EXPECT_FLOAT_EQ(SignalProbe(synth.Render("loud", sound)).Peak(), 1.0f);
}

TEST_F(ClipSynthTest, SoundsStartAndEndInSilenceWhateverTheirVoices) {
    SoundDef sound;
    SynthVoice hit = Tone(0.0f, 0.05f, Waveform::Noise);
    // No attack at all, so the noise would begin at full level; the clip must still open on a zero
    // sample.
    hit.env = Envelope{0.0f, 0.05f, 0.0f, 0.0f, 1.0f};
    sound.voices.push_back(hit);
    sound.voices.push_back(Tone(3000.0f, 0.02f, Waveform::Square));
    sound.echo = {0.05f, 0.6f, 0.5f};
    const AudioClip clip = synth.Render("hit", sound);
    EXPECT_EQ(clip.Sample(0), 0.0f);
    EXPECT_EQ(clip.Sample(clip.frameCount() - 1), 0.0f);
    // Guards against passing with a clip that is silent throughout.
    EXPECT_GT(SignalProbe(clip).Peak(), 0.5f);
}

TEST_F(ClipSynthTest, RepeatsFallOnTheirIntervalsAndClimbInPitch) {
    SynthVoice beep = Tone(500.0f, 0.06f);
    beep.repeat.count = 3;
    beep.repeat.interval = 0.2f;
    // The step builds up from one repeat to the next: 500, 1000, then 2000 Hz.
    beep.repeat.pitchStep = 12.0f;
    const AudioClip clip = synth.Render("beeps", Single(beep));
    const SignalProbe probe(clip);
    const std::vector<double> onsets = probe.Onsets(0.05f, 0.05);
    ASSERT_EQ(onsets.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(onsets[i], 0.2 * i, 0.003);
    // A 50 ms window holds only about 25 cycles of 500 Hz, hence the wide tolerance.
    EXPECT_NEAR(probe.ZeroCrossingHz(0.01, 0.06), 500.0, 25.0);
    // The third beep runs from 0.4 to 0.46 s, so this window lies inside it.
    EXPECT_NEAR(probe.ZeroCrossingHz(0.41, 0.46), 2000.0, 50.0);
}

TEST_F(ClipSynthTest, SoundLevelRepeatReplaysEveryVoice) {
    SoundDef sound;
    sound.voices.push_back(Tone(400.0f, 0.03f));
    SynthVoice late = Tone(900.0f, 0.03f);
    late.start = 0.1f;
    sound.voices.push_back(late);
    // The whole pair is replayed 0.5 s later, which puts onsets at 0, 0.1, 0.5 and 0.6 s.
    sound.repeat.count = 2;
    sound.repeat.interval = 0.5f;
    const std::vector<double> onsets = SignalProbe(synth.Render("pair", sound)).Onsets(0.05f, 0.03);
    ASSERT_EQ(onsets.size(), 4u);
    EXPECT_NEAR(onsets[1], 0.1, 0.003);
    EXPECT_NEAR(onsets[2], 0.5, 0.003);
    EXPECT_NEAR(onsets[3], 0.6, 0.003);
}

TEST_F(ClipSynthTest, PannedVoicesMakeAStereoClip) {
    SynthVoice left = Tone(300.0f, 0.2f);
    left.pan = -1.0f;
    SoundDef sound = Single(left);
    sound.isStereo = true;
    const AudioClip clip = synth.Render("left", sound);
    ASSERT_EQ(clip.channels(), 2);
    EXPECT_GT(SignalProbe(clip, 0).Peak(), 0.8f);
    EXPECT_LT(SignalProbe(clip, 1).Peak(), 0.001f);
}

TEST_F(ClipSynthTest, FiltersTakeAwayTheFarSideOfTheirCutoff) {
    // Returns the gain of the filters for a sine: 0.7071 is the RMS of a full-scale sine, so 1.0
    // means unchanged. A cutoff of zero leaves that filter out.
    const auto level = [&](float freq, float lowpass, float highpass) {
        SynthVoice v = Tone(freq, 0.3f);
        v.lowpass.from = lowpass;
        v.highpass.from = highpass;
        SoundDef sound = Single(v);
        // Normalising would scale a weakened tone back up and hide what the filter did.
        sound.normalize = false;
        const AudioClip clip = synth.Render("filtered", sound);
        return SignalProbe(clip).Rms(0.1, 0.25) / 0.7071;
    };
    // One pole each: three octaves past the cutoff little is left, well inside
    // the pass band nearly everything is.
    EXPECT_LT(level(8000.0f, 1000.0f, 0.0f), 0.2);
    EXPECT_GT(level(200.0f, 1000.0f, 0.0f), 0.95);
    // 100 Hz is a twentieth of the cutoff, so about 0.05 of the level gets through.
    EXPECT_LT(level(100.0f, 0.0f, 2000.0f), 0.1);
    EXPECT_GT(level(8000.0f, 0.0f, 2000.0f), 0.8);
    // Two poles fall twice as steeply.
    const auto twoPole = [&](float freq) {
        SynthVoice v = Tone(freq, 0.3f);
        v.lowpass = {1000.0f, 0.0f, 2};
        SoundDef sound = Single(v);
        sound.normalize = false;
        return SignalProbe(synth.Render("filtered", sound)).Rms(0.1, 0.25) / 0.7071;
    };
    // Poles in series multiply their gains: roughly 1/8 each at three octaves, so about 1/64
    // together.
    EXPECT_NEAR(twoPole(8000.0f), level(8000.0f, 1000.0f, 0.0f) * level(8000.0f, 1000.0f, 0.0f), 0.01);
}

TEST_F(ClipSynthTest, EchoRepeatsTheSoundFeedingBackEachTime) {
    SynthVoice click = Tone(2000.0f, 0.01f);
    SoundDef sound = Single(click);
    // The first echo comes after 0.1 s at 0.4 of the dry level. Each later one is 0.5 of the one
    // before, so the second is at 0.4 × 0.5 = 0.2.
    sound.echo = {0.1f, 0.5f, 0.4f};
    sound.normalize = false;
    const AudioClip clip = synth.Render("echo", sound);
    const SignalProbe probe(clip);
    const float dry = probe.Peak(0.0, 0.05);
    EXPECT_NEAR(probe.Peak(0.1, 0.15) / dry, 0.4f, 0.03f);
    EXPECT_NEAR(probe.Peak(0.2, 0.25) / dry, 0.2f, 0.03f);
    // Between the 10 ms click and its first echo there must be silence.
    EXPECT_NEAR(probe.Peak(0.05, 0.1), 0.0f, 0.001f);
}

TEST_F(ClipSynthTest, LoopsLastTheirGateAndWrapTheirTail) {
    SynthVoice hum = Tone(0.0f, 0.5f, Waveform::BrownNoise);
    hum.env = Envelope{0.05f, 0.0f, 1.0f, 0.05f, 1.0f};
    SoundDef sound = Single(hum);
    sound.isLoop = true;
    const AudioClip clip = synth.Render("hum", sound);
    // Exactly 0.5 s at 44100 Hz; the 0.05 s release adds no frames to a loop.
    EXPECT_EQ(clip.frameCount(), 22050);
    // The release folded onto the attack crossfades the seam: no silent dip at the start.
    EXPECT_GT(SignalProbe(clip).Rms(0.0, 0.02), 0.3 * SignalProbe(clip).Rms(0.2, 0.3));
}

TEST_F(ClipSynthTest, FmWithoutIndexIsAPlainSine) {
    SynthVoice plain = Tone(500.0f, 0.2f);
    SynthVoice fm = plain;
    fm.fmRatio = 2.0f;
    // The ratio is still set, so this shows that a zero index alone switches the modulation off.
    fm.fmIndex = 0.0f;
    // Both renders use the same name, since a different one would change the seed.
    EXPECT_TRUE(SameSamples(synth.Render("s", Single(plain)), synth.Render("s", Single(fm))));
    fm.fmIndex = 3.0f;
    EXPECT_FALSE(SameSamples(synth.Render("s", Single(plain)), synth.Render("s", Single(fm))));
}

}  // namespace
