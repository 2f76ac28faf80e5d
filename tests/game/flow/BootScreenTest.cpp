#include "game/flow/BootScreen.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.hpp"
#include "game/app/FrameProbe.hpp"

namespace {

using game::BootScreen;

constexpr float kTick = 0.01f;

struct BootRun {
    float loadedBar = -1.0f;  // the bar when loading was done
    float fullAt = -1.0f;     // when the bar was first full
    float doneAt = -1.0f;
};

// Ticks a boot screen every 10 ms; the load is done from `loadedAt` on.
BootRun Boot(const BootScreen::Timing& timing, float loadedAt) {
    BootScreen boot(timing);
    BootRun run;
    for (int i = 1; i <= 1000 && !boot.isDone(); ++i) {
        const float t = static_cast<float>(i) * kTick;
        const bool isLoaded = t >= loadedAt - 1e-4f;
        boot.Tick(kTick, isLoaded ? 1.0f : t / loadedAt);
        if (!isLoaded) run.loadedBar = boot.bar();
        if (run.fullAt < 0.0f && boot.bar() >= 0.999f) run.fullAt = t;
        if (boot.isDone()) run.doneAt = t;
    }
    return run;
}

struct TimingCase {
    const char* name;
    BootScreen::Timing timing;
    float loadedAt;
    float fullAt;
    float doneAt;
};

class BootTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(BootTiming, LoadingFillsNearlyHalfTheBarAndTheWaitTheRest) {
    const TimingCase& c = GetParam();
    const BootRun run = Boot(c.timing, c.loadedAt);
    EXPECT_NEAR(run.loadedBar, 0.45f, 0.01f);
    EXPECT_NEAR(run.fullAt, c.fullAt, 0.025f);
    EXPECT_NEAR(run.doneAt, c.doneAt, 0.025f);
}

INSTANTIATE_TEST_SUITE_P(Loads, BootTiming,
                         ::testing::Values(
                             // A player sees the bar for 2.5 s at least, then full for 0.3 s.
                             TimingCase{"QuickLoadWaitsOutTheBoot", BootScreen::Timing{}, 1.0f, 2.5f, 2.8f},
                             // Past 2.5 s the bar fills at once and the pause still comes.
                             TimingCase{"SlowLoadFillsAtOnce", BootScreen::Timing{}, 3.0f, 3.0f, 3.3f},
                             // A run driven from the command line goes on as soon as it is loaded.
                             TimingCase{"PromptGoesOnWhenLoaded", BootScreen::Prompt(), 0.5f, 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BootScreen, TheDotsComeAndGoEveryFifteenHundredths) {
    BootScreen boot;
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        seen.emplace_back(boot.label());
        boot.Tick(0.15f, 0.0f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING..",
                                              "LOADING.", "LOADING"}));
}

// The first frame of a launch: it must show something, with no content and no font yet.
TEST(BootScreen, DrawsAFrameThatIsNotOneColour) {
    std::string error;
    auto renderer = engine::SdlRenderer::CreateOffscreen({640, 360}, error);
    ASSERT_NE(renderer, nullptr) << error;
    BootScreen boot;
    boot.Tick(0.2f, 0.5f);
    boot.Draw(*renderer);
    std::vector<uint32_t> pixels;
    engine::SizeI size;
    ASSERT_TRUE(renderer->ReadPixels(pixels, size));
    EXPECT_FALSE(game::FrameProbe::IsFlat(pixels));
    if (const char* out = std::getenv("GEARSTORM_BOOT_PNG")) renderer->Screenshot(out);
}

}  // namespace
