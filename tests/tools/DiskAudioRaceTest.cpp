// The real game in a window, its sound going through SDL's disk audio driver into
// a file: the start of a race must be heard, the countdown on the beat, the race
// theme under everything after it, and nothing clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/SignalProbe.hpp"
#include "support/ChildProcess.hpp"

namespace {

using engine::test::SignalProbe;
using testing_support::ChildProcess;

// Starts of loud events: the 10 ms level jumps `rise` times above the `before` seconds
// before it; one start at most every `gap` seconds.
std::vector<double> Onsets(const SignalProbe& r, double seconds, double until, double before, double rise,
                           double gap) {
    std::vector<double> onsets;
    const int windows = static_cast<int>(std::min(until, seconds) * 100);
    for (int w = 10; w < windows; ++w) {
        const double at = w / 100.0;
        const double now = r.Rms(at, at + 0.01);
        if (now > 0.05 && now > rise * r.Rms(at - before, at) + 0.01 &&
            (onsets.empty() || at - onsets.back() > gap))
            onsets.push_back(at);
    }
    return onsets;
}

TEST(DiskAudioRace, TheStartOfARaceIsHeardOnTheBeatWithTheThemeAndNothingClips) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (make test runs one under Xvfb)";
    const std::filesystem::path game = std::filesystem::path(GEARSTORM_BINARY_DIR) / "gearstorm";
    ASSERT_TRUE(std::filesystem::exists(game)) << game;
    const std::filesystem::path dir = std::filesystem::path(GEARSTORM_BINARY_DIR) / "disk-audio";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path raw = dir / "race.raw";

    // Nine seconds of play are nine seconds of frames, focus or not (the autopilot rides on
    // when another window takes it); a run past the deadline is a hang.
    const ChildProcess::Exit exit =
        ChildProcess::Run({game.string(), "--level", "1", "--autoplay", "--windowed", "--seconds", "9",
                           "--seed", "3", "--profile", (dir / "profile.db").string()},
                          120.0, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw.string()});
    ASSERT_TRUE(exit.Exited(0)) << "the game " << exit.Describe();

    // The mixer writes 16-bit stereo at the game's rate.
    std::vector<std::int16_t> samples;
    {
        std::ifstream in(raw, std::ios::binary);
        ASSERT_TRUE(in) << raw;
        in.seekg(0, std::ios::end);
        samples.resize(static_cast<std::size_t>(in.tellg()) / sizeof(std::int16_t) / 2 * 2);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    }
    std::size_t clipped = 0;
    for (const std::int16_t s : samples) clipped += (s >= 32767 || s <= -32768) ? 1 : 0;
    const engine::AudioClip recording("race", engine::AudioDevice::kSampleRate, 2, std::move(samples));
    const double seconds = recording.duration();
    const SignalProbe r(recording);  // the mix is centred: the left channel tells
    ASSERT_GT(seconds, 6.0) << "the recording stopped early";
    EXPECT_EQ(clipped, 0u) << "samples at full scale";
    EXPECT_GT(r.Rms(0.0, seconds), 0.03) << "nearly silent";

    // The countdown: three calls a second apart, with the start sounds before them.
    // "Two!" and "One!" ring out of near silence. "Three!" follows the start sounds
    // closely, and on a busy machine, whose sound thread falls behind while the game
    // starts, it can land on their tail: there it need only rise clearly above them.
    const std::vector<double> onsets = Onsets(r, seconds, 8.0, 0.1, 3.0, 0.3);
    const std::vector<double> rises = Onsets(r, seconds, 8.0, 0.05, 1.5, 0.1);
    auto near = [](const std::vector<double>& times, double at) {
        for (const double t : times) {
            if (std::abs(t - at) < 0.05) return t;
        }
        return -1.0;
    };
    auto loudestBefore = [&r](double at) {
        double loudest = 0.0;
        for (double t = 0.0; t + 0.1 < at - 0.05; t += 0.1) loudest = std::max(loudest, r.Rms(t, t + 0.1));
        return loudest;
    };
    double countdown = -1.0;
    bool haveCount = false;
    for (std::size_t i = 0; i < onsets.size() && countdown < 0.0; ++i) {
        const double two = onsets[i];
        const double three = near(rises, two - 1.0);
        if (three < 0.0 || near(onsets, two + 1.0) < 0.0) continue;
        haveCount = true;
        // The start sounds begin about a second before the count and can look like a
        // first call themselves: the count is the first one after a start sound.
        if (loudestBefore(three) > 0.02) countdown = three;
    }
    std::string seen;
    for (const double t : onsets) seen += " " + std::to_string(t);
    ASSERT_TRUE(haveCount) << "no three calls a second apart; onsets at" << seen;
    ASSERT_GE(countdown, 0.0) << "no start sounds before the countdown; onsets at" << seen;

    // Then, once the count's own clip has rung out, the race theme starts (when
    // depends on how fast this machine runs the frames) and never leaves: no quiet
    // half second from there to the end.
    double theme = -1.0;
    for (double t = countdown + 3.4; t + 0.5 <= seconds && theme < 0.0; t += 0.05) {
        if (r.Rms(t, t + 0.5) > 0.015) theme = t;
    }
    ASSERT_GE(theme, 0.0) << "nothing after the countdown";
    ASSERT_LT(theme + 2.0, seconds) << "the recording ends as the race starts";
    for (double t = theme; t + 0.5 <= seconds; t += 0.5) {
        EXPECT_GT(r.Rms(t, t + 0.5), 0.015) << "silence at " << t << " s";
    }
}

}  // namespace
