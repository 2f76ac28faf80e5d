/*
 * Checks the amplitude envelope first as arithmetic and then as sound. The table cases ask
 * Envelope for its level at one moment, and the length tests ask how long a gated note stays
 * audible. The rendered tests pass an envelope through ClipSynth on a steady sine and read local
 * peaks back with SignalProbe, so a fault in the synth shows up even when the arithmetic is right.
 */
#include "engine/audio/Envelope.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "SignalProbe.hpp"
#include "engine/audio/ClipSynth.hpp"
#include "engine/audio/SoundDef.hpp"

namespace {

using engine::AudioClip;
using engine::ClipSynth;
using engine::Envelope;
using engine::SoundDef;
using engine::SynthVoice;
using engine::Waveform;
using engine::test::SignalProbe;

// Both gate and t are seconds from the start of the note; the release begins at gate, so t - gate
// is how far into the release a case looks.
struct LevelCase {
    const char* name;
    Envelope env;
    float gate;
    float t;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// attack 0.1, decay 0.2 to 0.5, release 0.4
constexpr Envelope kAdsr{0.1f, 0.2f, 0.5f, 0.4f, 1.0f};
// Differs from kAdsr only in the last field, so a different result comes from the bend alone. At t
// = 0.2 half of the decay remains, which gives 0.5 + 0.5 * 0.5^2 = 0.625 instead of 0.75.
constexpr Envelope kBent{0.1f, 0.2f, 0.5f, 0.4f, 2.0f};

const LevelCase kLevelCases[] = {
    {"BeforeStartIsSilent", kAdsr, 1.0f, -0.01f, 0.0f},
    {"StartsAtZero", kAdsr, 1.0f, 0.0f, 0.0f},
    {"HalfwayUpTheAttack", kAdsr, 1.0f, 0.05f, 0.5f},
    {"TopOfTheAttack", kAdsr, 1.0f, 0.1f, 1.0f},
    {"HalfwayDownTheDecay", kAdsr, 1.0f, 0.2f, 0.75f},
    {"SustainHolds", kAdsr, 1.0f, 0.8f, 0.5f},
    {"HalfwayThroughRelease", kAdsr, 1.0f, 1.2f, 0.25f},
    {"SilentAfterRelease", kAdsr, 1.0f, 1.41f, 0.0f},
    // A gate that closes during the attack releases from where the level got to.
    {"ReleaseFromAnEarlyGate", kAdsr, 0.05f, 0.25f, 0.25f},
    // Bent falls: the remaining distance squared.
    {"BentDecayDropsFaster", kBent, 1.0f, 0.2f, 0.5f + 0.5f * 0.25f},
    {"BentReleaseDropsFaster", kBent, 1.0f, 1.2f, 0.5f * 0.25f},
};

class EnvelopeLevelTest : public testing::TestWithParam<LevelCase> {};

TEST_P(EnvelopeLevelTest, FollowsTheShape) {
    const LevelCase& c = GetParam();
    EXPECT_NEAR(c.env.Level(c.t, c.gate), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeLevelTest, testing::ValuesIn(kLevelCases),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             // The returned text becomes part of the test name, so case names must
                             // be unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST(EnvelopeLengthTest, PercussiveEnvelopeEndsWhenItHasDiedAway) {
    // With a sustain of zero the note is over after attack plus decay, 0.01 + 0.2 = 0.21, however
    // long the gate stays open.
    const Envelope pluck{0.01f, 0.2f, 0.0f, 0.1f, 1.0f};
    EXPECT_FLOAT_EQ(pluck.AudibleLength(2.0f), 0.21f);
    // Released before the decay is over, the release still runs.
    EXPECT_FLOAT_EQ(pluck.AudibleLength(0.1f), 0.2f);
    // A sustain above zero sounds until the gate closes, so the length is gate plus release: 2.0 +
    // 0.1.
    const Envelope held{0.01f, 0.2f, 0.5f, 0.1f, 1.0f};
    EXPECT_FLOAT_EQ(held.AudibleLength(2.0f), 2.1f);
}

// The envelope as heard: a 2 kHz sine whose local peak is the envelope level.
class RenderedEnvelopeTest : public testing::Test {
protected:
    AudioClip Render(const Envelope& env, float length) {
        SoundDef sound;
        SynthVoice voice;
        voice.wave = Waveform::Sine;
        voice.freq = 2000.0f;
        voice.env = env;
        voice.length = length;
        sound.voices.push_back(voice);
        // The measured peaks are compared directly with envelope levels, so the clip must keep its
        // own scale.
        sound.normalize = false;
        return synth.Render("envelope", sound);
    }
    ClipSynth synth;
};

TEST_F(RenderedEnvelopeTest, AttackAndDecayReachTheirLevelsOnTime) {
    const AudioClip clip = Render(Envelope{0.02f, 0.05f, 0.5f, 0.03f, 1.0f}, 0.15f);
    const SignalProbe probe(clip);
    const double window = 0.0006;  // a little over one cycle
    EXPECT_NEAR(probe.Peak(0.0, window), 0.0f, 0.05f);
    // The windows sit on points with known levels: 0.010 is half of the 0.02 attack, 0.045 is
    // halfway through the decay from 0.02 to 0.07, and 0.165 is halfway through the 0.03 release
    // that starts at 0.15.
    EXPECT_NEAR(probe.Peak(0.010 - window / 2, 0.010 + window / 2), 0.5f, 0.04f);
    EXPECT_NEAR(probe.Peak(0.020 - window / 2, 0.020 + window / 2), 1.0f, 0.03f);
    EXPECT_NEAR(probe.Peak(0.045 - window / 2, 0.045 + window / 2), 0.75f, 0.04f);
    EXPECT_NEAR(probe.Peak(0.080, 0.150), 0.5f, 0.03f);
    EXPECT_NEAR(probe.Peak(0.165 - window / 2, 0.165 + window / 2), 0.25f, 0.04f);
    EXPECT_DOUBLE_EQ(clip.Sample(0), 0.0f);
    EXPECT_DOUBLE_EQ(clip.Sample(clip.frameCount() - 1), 0.0f);
    EXPECT_NEAR(clip.duration(), 0.18, 0.002);
}

TEST_F(RenderedEnvelopeTest, ZeroAttackAndReleaseStillRampSoNothingClicks) {
    const AudioClip clip = Render(Envelope{0.0f, 0.0f, 1.0f, 0.0f, 1.0f}, 0.05f);
    const SignalProbe probe(clip);
    // The floor of ClipSynth::kMinAttack: no full-scale step in the first samples.
    EXPECT_LT(probe.Peak(0.0, 0.0003), 0.3f);
    // Full level in the middle shows that the forced ramps stay short and do not eat into the body
    // of the sound.
    EXPECT_GT(probe.Peak(0.01, 0.04), 0.95f);
    EXPECT_LT(probe.Peak(clip.duration() - 0.0005, clip.duration()), 0.2f);
}

}  // namespace
