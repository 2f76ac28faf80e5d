#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/audio/MusicDef.hpp"
#include "engine/audio/SoundDef.hpp"

namespace {

using namespace engine;

struct Pin {
    const char* what;
    double actual;
    double expected;
};

}  // namespace

// Voices and sounds built in code (the synthesiser's tests, the sequencer) keep the
// defaults they had before the field tables held them.
TEST(SoundFields, RecordsBuiltInCodeKeepTheirDefaults) {
    const SynthVoice v;
    const SoundDef s;
    const SpeechLine line;
    const MusicDef m;
    const MusicInstrument instrument;
    const MusicTrack track;
    const SynthEcho echo;
    const Pin pins[] = {
        {"voice.wave", static_cast<double>(v.wave), static_cast<double>(Waveform::Sine)},
        {"voice.duty", v.duty, 0.5},
        {"voice.freq", v.freq, 440},
        {"voice.hasFixedFreq", v.hasFixedFreq ? 1.0 : 0.0, 1},
        {"voice.unison", static_cast<double>(v.unison), 1},
        {"voice.fmIndexEnd", v.fmIndexEnd, -1},
        {"voice.env.attack", v.env.attack, 0.005f},
        {"voice.env.decay", v.env.decay, 0.1f},
        {"voice.env.release", v.env.release, 0.05f},
        {"voice.env.curve", v.env.curve, 1},
        {"voice.length", v.length, -1},
        {"voice.lowpass.from", v.lowpass.from, 0},
        {"voice.lowpass.poles", static_cast<double>(v.lowpass.poles), 1},
        {"voice.crushBits", static_cast<double>(v.crushBits), 0},
        {"voice.gain", v.gain, 1},
        {"voice.repeat.count", static_cast<double>(v.repeat.count), 1},
        {"voice.repeat.gainStep", v.repeat.gainStep, 1},
        {"sound.peak", s.peak, 0.9f},
        {"sound.normalize", s.normalize ? 1.0 : 0.0, 1},
        {"sound.gain", s.gain, 1},
        {"sound.isLoop", s.isLoop ? 1.0 : 0.0, 0},
        {"speech.pitch", static_cast<double>(line.pitch), 40},
        {"speech.speed", static_cast<double>(line.speed), 150},
        {"speech.gain", line.gain, 1},
        {"music.bpm", m.bpm, 120},
        {"music.bars", static_cast<double>(m.bars), 8},
        {"music.beatsPerBar", static_cast<double>(m.beatsPerBar), 4},
        {"music.peak", m.peak, 0.85f},
        {"instrument.gate", instrument.gate, 0.9f},
        {"track.gain", track.gain, 1},
        {"track.stepsPerBeat", static_cast<double>(track.stepsPerBeat), 4},
        // A sound without an echo has none: the file's defaults for feedback and mix
        // only matter once a delay is given.
        {"echo.isActive", echo.isActive() ? 1.0 : 0.0, 0},
    };
    for (const Pin& pin : pins) EXPECT_NEAR(pin.actual, pin.expected, 1e-6) << pin.what;
    EXPECT_EQ(line.voice, "en-us+announcer");
}

// The build records the announcer's lines with a script of its own, before any of the
// game is compiled; it must fall back to the same voice, pitch and speed as the game,
// or a line without them would be recorded differently from how the game signs it.
TEST(SoundFields, TheRecordingScriptFallsBackToTheTableDefaults) {
    const std::filesystem::path script =
        std::filesystem::path(GEARSTORM_SOURCE_CONTENT_DIR).parent_path() / "cmake" / "SpeakLines.cmake";
    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    std::stringstream text;
    text << in.rdbuf();
    const SpeechLine line;
    const auto fallback = [&](const std::string& key) {
        std::smatch match;
        const std::string all = text.str();
        const std::regex pattern("json_or\\(\"\\$\\{line\\}\" " + key + " \"?([^\" )]+)\"? " + key + "\\)");
        return std::regex_search(all, match, pattern) ? match[1].str() : std::string("(not found)");
    };
    EXPECT_EQ(fallback("voice"), line.voice);
    EXPECT_EQ(fallback("pitch"), std::to_string(line.pitch));
    EXPECT_EQ(fallback("speed"), std::to_string(line.speed));
}
