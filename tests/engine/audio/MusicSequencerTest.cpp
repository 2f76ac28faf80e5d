#include "engine/audio/MusicSequencer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "SignalProbe.hpp"
#include "engine/audio/MusicNotation.hpp"

namespace {

using engine::AudioClip;
using engine::ClipSynth;
using engine::Envelope;
using engine::MusicDef;
using engine::MusicInstrument;
using engine::MusicNotation;
using engine::MusicNote;
using engine::MusicSequencer;
using engine::MusicTrack;
using engine::SynthVoice;
using engine::Waveform;
using engine::test::SignalProbe;

// A drum-like click with its own pitch and a short fixed decay.
MusicInstrument Click() {
    SynthVoice v;
    v.wave = Waveform::Sine;
    v.freq = 1500.0f;
    v.env = Envelope{0.0015f, 0.03f, 0.0f, 0.005f, 1.0f};
    return MusicInstrument{"click", {v}, 0.9f};
}

// A held tone tuned by the notes.
MusicInstrument Organ(float release = 0.01f) {
    SynthVoice v;
    v.wave = Waveform::Sine;
    v.hasFixedFreq = false;
    v.env = Envelope{0.005f, 0.0f, 1.0f, release, 1.0f};
    return MusicInstrument{"organ", {v}, 1.0f};
}

MusicDef Piece(float bpm, int bars, MusicInstrument instrument, std::vector<MusicNote> notes) {
    MusicDef music;
    music.bpm = bpm;
    music.bars = bars;
    music.instruments.push_back(std::move(instrument));
    music.tracks.push_back(MusicTrack{0, std::move(notes), 1.0f, 0.0f});
    return music;
}

std::vector<MusicNote> Steps(const char* grid) { return MusicNotation::ParseSteps(grid, 4, 4).notes; }

class MusicSequencerTest : public testing::Test {
protected:
    AudioClip Render(const MusicDef& music) { return MusicSequencer(synth).Render("piece", music); }
    ClipSynth synth;
};

TEST_F(MusicSequencerTest, LoopIsExactlyThePieceLongAndStereo) {
    const AudioClip clip = Render(Piece(140.0f, 2, Click(), Steps("x...x...x...x...|x...............")));
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frameCount(), static_cast<int>(std::llround(8 * 60.0 / 140.0 * 44100)));
}

TEST_F(MusicSequencerTest, NotesStartOnTheirBeats) {
    // 120 bpm: beats every half second, the grid's sixteenths every eighth of one.
    const AudioClip clip = Render(Piece(120.0f, 1, Click(), Steps("x.....x...x.x...")));
    const std::vector<double> onsets = SignalProbe(clip).Onsets(0.02f, 0.05);
    const std::vector<double> expected = {0.0, 0.75, 1.25, 1.5};
    ASSERT_EQ(onsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(onsets[i], expected[i], 0.001) << i;
}

TEST_F(MusicSequencerTest, SwingPushesOffBeatEighthsLate) {
    MusicDef music = Piece(120.0f, 1, Click(), Steps("x.x.x.x........."));
    music.swing = 0.5f;
    EXPECT_EQ(MusicSequencer::NoteFrame(music, 0.5, 44100), std::llround(0.75 * 0.5 * 44100));
    EXPECT_EQ(MusicSequencer::NoteFrame(music, 1.0, 44100), 22050);
    // Sixteenths off the eighth grid stay where they are.
    EXPECT_EQ(MusicSequencer::NoteFrame(music, 0.25, 44100), std::llround(0.125 * 44100));
}

TEST_F(MusicSequencerTest, PitchedNotesPlayInTuneForTheirLength) {
    std::vector<MusicNote> notes = MusicNotation::ParseNotes("A4 2, A5 2", 4).notes;
    const AudioClip clip = Render(Piece(120.0f, 1, Organ(), notes));
    const SignalProbe probe(clip);
    EXPECT_NEAR(probe.ZeroCrossingHz(0.1, 0.9), 440.0, 3.0);
    EXPECT_NEAR(probe.ZeroCrossingHz(1.1, 1.9), 880.0, 4.0);
}

TEST_F(MusicSequencerTest, TailsPastTheEndWrapOntoTheStart) {
    // One note on the last beat with a long release: its tail must be heard at
    // the top of the loop, where nothing else plays.
    const AudioClip clip = Render(Piece(120.0f, 1, Organ(0.4f), {MusicNote{3.0, 1.0, 440.0f, 1.0f}}));
    const SignalProbe probe(clip);
    EXPECT_GT(probe.Peak(0.0, 0.05), 0.3f);
    EXPECT_LT(probe.Peak(0.5, 1.4), 0.001f);
    // And the seam is continuous: the last sample flows into the first.
    EXPECT_NEAR(clip.Sample(clip.frameCount() - 1), clip.Sample(0), 0.08f);
}

TEST_F(MusicSequencerTest, DrumsIgnoreTheNoteLengthPitchedVoicesFollowIt) {
    SynthVoice drum;
    drum.wave = Waveform::Sine;
    drum.freq = 200.0f;
    drum.env = Envelope{0.002f, 0.2f, 0.5f, 0.01f, 1.0f};
    SynthVoice pitched = drum;
    pitched.hasFixedFreq = false;
    EXPECT_FLOAT_EQ(MusicSequencer::VoiceGate(drum, 1.5f), drum.Gate());
    EXPECT_FLOAT_EQ(MusicSequencer::VoiceGate(pitched, 1.5f), 1.5f);
    pitched.length = 0.3f;
    EXPECT_FLOAT_EQ(MusicSequencer::VoiceGate(pitched, 1.5f), 0.3f);
}

TEST_F(MusicSequencerTest, TrackGainAndPanShapeTheMix) {
    // Half-bar notes, so nothing rings over the loop point onto itself.
    MusicDef music = Piece(120.0f, 1, Organ(), MusicNotation::ParseNotes("A4 2, r 2", 4).notes);
    music.tracks[0].pan = 1.0f;
    music.tracks.push_back(MusicTrack{0, MusicNotation::ParseNotes("E5 2, r 2", 4).notes, 0.5f, -1.0f});
    music.peak = 0.8f;
    const AudioClip clip = Render(music);
    const SignalProbe left(clip, 0);
    const SignalProbe right(clip, 1);
    EXPECT_NEAR(right.Peak(), 0.8f, 0.01f);
    EXPECT_NEAR(left.Peak(), 0.4f, 0.01f);
    EXPECT_NEAR(left.ZeroCrossingHz(0.1, 0.9), 659.3, 4.0);
}

}  // namespace
