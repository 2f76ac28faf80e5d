/*
 * Writes small clips to disk as WAV and checks the raw bytes against the header layout, then
 * checks that a failed write names its path. Read32 and Read16 pull header fields out of the byte
 * vector by offset. The last test is an export tool in test form, which does nothing unless an
 * environment variable names a target folder.
 */
#include "engine/audio/WavWriter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/SoundBank.hpp"

namespace {

using engine::AudioClip;
using engine::WavWriter;

// Assembles four little-endian bytes: 0x44, 0xAC, 0, 0 give 68 + 172 * 256 = 44100. The top byte
// is widened first because it would be shifted into the sign bit of an int.
std::uint32_t Read32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavWriterTest, WritesAPlayableHeaderAndTheSamples) {
    // Six samples over two channels make three frames, and they include both ends of the 16-bit
    // range.
    const AudioClip clip("pair", 44100, 2, {1, -1, 1000, -32768, 32767, 0});
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "gearstorm-wav-test.wav";
    ASSERT_EQ(WavWriter::Write(clip, path), "");
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // Removed before the size and header checks, so a failure there leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 56 - 8 = 48.
    EXPECT_EQ(Read32(bytes, 4), 36u + 12u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Read16(bytes, 20), 1);  // PCM
    EXPECT_EQ(Read16(bytes, 22), 2);
    EXPECT_EQ(Read32(bytes, 24), 44100u);
    // Bytes per second are 44100 frames * 2 channels * 2 bytes; the block size below is the 4
    // bytes of one frame.
    EXPECT_EQ(Read32(bytes, 28), 44100u * 4);
    EXPECT_EQ(Read16(bytes, 32), 4);
    EXPECT_EQ(Read16(bytes, 34), 16);
    EXPECT_EQ(Read32(bytes, 40), 12u);
    // The fourth sample starts 6 bytes into the data, and the cast brings back its sign: 0x8000
    // reads as -32768.
    EXPECT_EQ(static_cast<std::int16_t>(Read16(bytes, 44 + 6)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(Read16(bytes, 44 + 8)), 32767);
}

TEST(WavWriterTest, ReportsAPathItCannotWrite) {
    const AudioClip clip("x", 44100, 1, {0, 0});
    const std::string error = WavWriter::Write(clip, "/nonexistent-dir/x.wav");
    EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
}

// For listening: GEARSTORM_WAV_DIR=/tmp/sounds ./test_engine_audio --gtest_filter='SoundBankExport*'
// writes every clip of content/sounds.json there as a WAV file; GEARSTORM_SPEECH_DIR
// (a build's speech/ folder) adds the recorded announcer lines.
TEST(SoundBankExport, WritesEveryClipWhenAskedTo) {
    const char* dir = std::getenv("GEARSTORM_WAV_DIR");
    // A variable that is set but empty counts as not set.
    if (dir == nullptr || *dir == '\0')
        GTEST_SKIP() << "set GEARSTORM_WAV_DIR to write the sound bank as WAV files";
    const char* speech = std::getenv("GEARSTORM_SPEECH_DIR");
    const auto bank =
        engine::SoundBank::Load(std::string(GEARSTORM_SOURCE_CONTENT_DIR) + "/sounds.json",
                                engine::AudioDevice::kSampleRate, speech != nullptr ? speech : "");
    ASSERT_TRUE(bank.ok()) << bank.error().ToString();
    std::filesystem::create_directories(dir);
    for (const std::string_view name : bank.value().Names()) {
        const std::filesystem::path path = std::filesystem::path(dir) / (std::string(name) + ".wav");
        // EXPECT rather than ASSERT, so one clip that cannot be written does not stop the export
        // of the rest.
        EXPECT_EQ(WavWriter::Write(*bank.value().Get(name), path), "") << name;
    }
}

}  // namespace
