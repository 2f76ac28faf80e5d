/*
 * Checks how recorded speech gets from wav files into a rendered sound. A fixture writes short
 * recordings into a folder of its own, each with a text file holding the signature of the line it
 * was made from. The tests then load them as takes, measure them without loading, and render
 * sounds with them, including the cases where a recording is missing or belongs to an edited line.
 * The remaining tests feed the wav reader broken headers, other sample formats and stereo.
 */
#include "engine/audio/SpeechRecordings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/ClipSynth.hpp"
#include "engine/audio/SignalProbe.hpp"
#include "engine/audio/WavReader.hpp"
#include "engine/audio/WavWriter.hpp"

namespace {

using engine::AudioClip;
using engine::SoundDef;
using engine::SpeechLine;
using engine::SpeechRecordings;
using engine::WavReader;

// A 22.05 kHz mono "recording": silence, a 300 Hz tone, silence.
AudioClip Recording(const char* name) {
    // One second in all: about 0.23 s of silence, 11000 frames of tone, and about 0.27 s of
    // silence. Both ends need to be quiet for the trimming to have something to cut.
    std::vector<std::int16_t> samples(22050, 0);
    for (int i = 5000; i < 16000; ++i)
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(12000 * std::sin(i * 2 * M_PI * 300 / 22050));
    return AudioClip(name, 22050, 1, std::move(samples));
}

// GoogleTest builds a new fixture for each test, so changes a test makes to line or sound do not
// reach the next one.
class SpeechRecordingsTest : public testing::Test {
protected:
    SpeechRecordingsTest() {
        // Seed and test name keep tests that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("gs-speech-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files here, and a stale recording would upset the
        // tests that expect none.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        line.text = "Double kill!";
        // Holds a copy, so a later change to line has to be made in sound.speech too.
        sound.speech = {line};
    }
    ~SpeechRecordingsTest() override { std::filesystem::remove_all(dir); }

    // Writes the pair of files that make up one recording. The stem is the sound's name, a dash
    // and the index of the line. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before anything loads it.
    void Record(const std::string& stem, const std::string& signature) {
        // Write returns an empty string on success. A failure here ends Record but not the test
        // that called it.
        ASSERT_EQ(engine::WavWriter::Write(Recording("r"), dir / (stem + ".wav")), "");
        std::ofstream(dir / (stem + ".txt")) << signature << "\n";
    }

    std::filesystem::path dir;
    SpeechLine line;
    SoundDef sound;
};

TEST_F(SpeechRecordingsTest, ARecordingIsReadResampledAndTrimmed) {
    Record("killStreak2-0", SpeechRecordings::Signature(line));
    // The rate doubles from 22050 to 44100, so 11000 frames become about 22000, or 0.499 s.
    const auto takes = SpeechRecordings::Load(dir, "killStreak2", sound, 44100);
    ASSERT_EQ(takes.size(), 1u);
    // 11000 frames of tone at 22.05 kHz are half a second, plus the small margins.
    EXPECT_NEAR(static_cast<double>(takes[0].size()) / 44100, 0.5, 0.02);
    EXPECT_EQ(takes[0].front(), 0.0f);
    EXPECT_EQ(takes[0].back(), 0.0f);
    float peak = 0.0f;
    for (float x : takes[0]) peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(peak, 12000.0f / 32768.0f, 0.02f);
    // Resampling keeps the pitch.
    const AudioClip take("take", 44100, 1, [&] {
        // Takes are floats while a clip holds 16-bit samples, so they are converted back for the
        // probe.
        std::vector<std::int16_t> pcm;
        for (float x : takes[0]) pcm.push_back(static_cast<std::int16_t>(std::lround(x * 32767.0f)));
        return pcm;
    }());
    // The window stays inside the tone, away from the margins at both ends, where there are no
    // crossings to count.
    EXPECT_NEAR(engine::test::SignalProbe(take).ZeroCrossingHz(0.1, 0.4), 300.0, 3.0);
}

// A run that only keeps time needs a spoken sound's length, never its samples.
TEST_F(SpeechRecordingsTest, TheLengthIsKnownFromTheFilesWithoutResamplingThem) {
    Record("killStreak2-0", SpeechRecordings::Signature(line));
    // Kept, doubled and stretched by an uneven ratio of about 2.18. The last is where rounding
    // could make the measured length differ from the loaded one, and the match must be exact.
    for (const int rate : {22050, 44100, 48000}) {
        const auto takes = SpeechRecordings::Load(dir, "killStreak2", sound, rate);
        const auto measured = SpeechRecordings::Measure(dir, "killStreak2", sound, rate);
        ASSERT_EQ(takes.size(), 1u) << rate;
        ASSERT_EQ(measured.size(), 1u) << rate;
        EXPECT_EQ(measured[0], takes[0].size()) << rate;
        const engine::ClipSynth synth(rate);
        EXPECT_EQ(synth.FrameCountOfTakes(sound, measured), synth.Render("s", sound, takes).frameCount())
            << rate;
    }
    EXPECT_TRUE(SpeechRecordings::Measure(dir, "other", sound, 44100).empty()) << "nothing recorded for it";
}

TEST_F(SpeechRecordingsTest, MissingStaleOrUnsafeRecordingsFallBack) {
    EXPECT_TRUE(SpeechRecordings::Load(dir, "killStreak2", sound, 44100).empty()) << "nothing recorded";
    // The text beside the wav names another line than the one in sound, so the recording counts as
    // stale although the audio is there.
    Record("killStreak2-0", "en-us+announcer 40 150 Triple kill!");
    EXPECT_TRUE(SpeechRecordings::Load(dir, "killStreak2", sound, 44100).empty()) << "the line was edited";
    // Sound names become file names, so one with a slash gets an empty stem and can't lead out of
    // the folder.
    EXPECT_EQ(SpeechRecordings::FileStem("../etc/passwd", 0), "");
    EXPECT_EQ(SpeechRecordings::FileStem("a/b", 0), "");
    EXPECT_EQ(SpeechRecordings::FileStem("headShot", 2), "headShot-2");
    // One line of two missing: the sound keeps its stand-in whole.
    Record("killStreak2-0", SpeechRecordings::Signature(line));
    sound.speech.push_back(line);
    EXPECT_TRUE(SpeechRecordings::Load(dir, "killStreak2", sound, 44100).empty());
}

TEST_F(SpeechRecordingsTest, RecordedLinesReplaceOnlyTheStandIns) {
    engine::SynthVoice standIn;
    standIn.freq = 2000.0f;
    standIn.length = 0.1f;
    standIn.isFallback = true;
    engine::SynthVoice kept = standIn;
    kept.isFallback = false;
    kept.start = 0.05f;
    sound.voices = {standIn, kept};
    const engine::ClipSynth synth;
    const AudioClip withStandIn = synth.Render("s", sound);
    Record("s-0", SpeechRecordings::Signature(line));
    const auto takes = SpeechRecordings::Load(dir, "s", sound, synth.sampleRate());
    ASSERT_EQ(takes.size(), 1u);
    const AudioClip spoken = synth.Render("s", sound, takes);
    EXPECT_NEAR(spoken.duration(), 0.5, 0.05) << "as long as the line";
    EXPECT_LT(withStandIn.duration(), 0.3);
    // The stand-in starts at once; with the line the first 20 ms are the line's quiet margin.
    EXPECT_GT(std::abs(withStandIn.Sample(200)), 0.01f);
    EXPECT_LT(std::abs(spoken.Sample(200)), 0.01f);
}

TEST(WavReader, RejectsWhatItCannotReadNamingTheFile) {
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no chunks", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"a format and no sound",
         {'R', 'I', 'F', 'F', 36, 0, 0,    0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0,
          0,   0,   1,   0,   1,  0, 0x44, 0xAC, 0,   0,   0,   0,   0,   0,   2,   0,   16, 0}},
    };
    for (const auto& c : cases) {
        const auto result = WavReader::ParseMono(c.bytes, "x.wav", 44100);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.error().file, "x.wav") << c.what;
        EXPECT_FALSE(result.error().reason.empty()) << c.what;
    }
    const auto missing = WavReader::ReadMono("/nonexistent/x.wav", 44100);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().file, "/nonexistent/x.wav");
}

// 8-bit unsigned and 32-bit float files, as other speech tools write them, read as the same line.
TEST(WavReader, ReadsOtherSampleFormatsAlike) {
    // Builds a mono wav file in memory. The RIFF size starts as zeros, as it is not known until
    // the data is in, and is filled in at the end.
    const auto wav = [](std::uint16_t format, std::uint16_t bits, const std::vector<unsigned char>& data) {
        std::vector<unsigned char> b = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                        'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
        // Wav numbers are little-endian, so the low byte goes first.
        const auto put16 = [&](std::uint32_t v) {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        };
        const auto put32 = [&](std::uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        put16(format);
        put16(1);
        put32(44100);
        // Bytes per second: 44100 for 8-bit samples and 176400 for 32-bit ones.
        put32(44100u * bits / 8);
        put16(bits / 8);
        put16(bits);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        put32(static_cast<std::uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        // The RIFF size leaves out its own tag and size field, 8 bytes together.
        const auto riff = static_cast<std::uint32_t>(b.size() - 8);
        for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
        return b;
    };
    std::vector<unsigned char> floats;
    for (const float x : {0.5f, -0.25f}) {
        unsigned char bytes[4];
        std::memcpy(bytes, &x, 4);
        floats.insert(floats.end(), bytes, bytes + 4);
    }
    // Both files hold 0.5 and -0.25. Unsigned 8-bit sound has its zero at 128, so 192 is 64/128
    // and 96 is -32/128. Format 1 is integer PCM and 3 is float.
    for (const auto& [what, bytes] :
         {std::pair{"8-bit", wav(1, 8, {192, 96})}, std::pair{"float", wav(3, 32, floats)}}) {
        const auto mono = WavReader::ParseMono(bytes, "x.wav", 44100);
        ASSERT_TRUE(mono.ok()) << what << ": " << mono.error().ToString();
        ASSERT_EQ(mono.value().size(), 2u) << what;
        EXPECT_NEAR(mono.value()[0], 0.5f, 1e-6f) << what;
        EXPECT_NEAR(mono.value()[1], -0.25f, 1e-6f) << what;
    }
}

TEST(WavReader, StereoFoldsToMonoAtTheSameRate) {
    // Samples alternate left and right, so these are two frames, averaging to 2000 and -3000.
    const AudioClip stereo("st", 44100, 2, {1000, 3000, -2000, -4000});
    const auto path = std::filesystem::temp_directory_path() / "gs-wavreader-stereo.wav";
    ASSERT_EQ(engine::WavWriter::Write(stereo, path), "");
    const auto mono = WavReader::ReadMono(path, 44100);
    // Removed before the checks, so a failing one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(mono.ok()) << mono.error().ToString();
    ASSERT_EQ(mono.value().size(), 2u);
    EXPECT_NEAR(mono.value()[0], 2000.0f / 32768.0f, 1e-5f);
    EXPECT_NEAR(mono.value()[1], -3000.0f / 32768.0f, 1e-5f);
}

}  // namespace
