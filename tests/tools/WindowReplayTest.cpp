// The real game in a window, driven from the keyboard through the X server: what it
// records there must play back headless to the same states, whether or not the window
// kept its focus, and a committed replay must play back in a window too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/app/Replay.hpp"
#include "support/ChildProcess.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

const fs::path kGame = fs::path(GEARSTORM_BINARY_DIR) / "gearstorm";

bool HaveProgram(const std::string& name) {
    return ChildProcess::Run({"sh", "-c", "command -v " + name + " >/dev/null"}, 10.0).Exited(0);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The X window of a process, or empty once `seconds` have passed without one.
std::string FindWindow(pid_t pid, const fs::path& scratch, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const std::string out = (scratch / "window.txt").string();
        if (ChildProcess::Run({"xdotool", "search", "--pid", std::to_string(pid)}, 5.0, {}, out).Exited(0)) {
            std::ifstream in(out);
            std::string window;
            if (std::getline(in, window) && !window.empty()) return window;
        }
        Sleep(0.1);
    }
    return {};
}

// Focus goes back to the game's window first: another test's window may have taken it.
void Type(const std::string& window, const std::vector<std::string>& keys) {
    std::vector<std::string> args{"xdotool", "windowfocus", window};
    args.insert(args.end(), keys.begin(), keys.end());
    ChildProcess::Run(args, 5.0);
}

class WindowReplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display (make test runs one under Xvfb)";
        if (!HaveProgram("xdotool")) GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";
        ASSERT_TRUE(fs::exists(kGame)) << kGame;
        dir = fs::path(GEARSTORM_BINARY_DIR) / "window-replay" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    fs::path dir;
};

TEST_F(WindowReplay, KeysTypedIntoAWindowThatLosesItsFocusPlayBackHeadlessToTheSameStates) {
    const fs::path replay = dir / "keys.replay";
    ChildProcess game = ChildProcess::Start(
        {kGame.string(), "--windowed", "--mute", "--level", "3", "--seed", "4", "--seconds", "12", "--record",
         replay.string(), "--profile", (dir / "profile.db").string()},
        {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.isStarted());
    const std::string window = FindWindow(game.pid(), dir, 30.0);
    ASSERT_FALSE(window.empty()) << "the game's window never showed";

    Sleep(4.5);  // the countdown
    Type(window, {"keydown", "Right"});
    Sleep(0.6);
    Type(window, {"keyup", "Right"});
    Sleep(0.5);
    Type(window, {"key", "Up"});
    // A second window opens and most likely takes the focus: the race pauses, and the
    // twelve seconds must still end on time.
    const ChildProcess::Exit other = ChildProcess::Run(
        {kGame.string(), "--windowed", "--mute", "--frames", "60", "--profile", (dir / "other.db").string()},
        60.0, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_TRUE(other.Exited(0)) << "the second window " << other.Describe();
    Type(window, {"key", "p"});
    Sleep(0.5);
    Type(window, {"key", "Up"});

    const ChildProcess::Exit recorded = game.Wait(90.0);
    ASSERT_TRUE(recorded.Exited(0)) << "the recording game " << recorded.Describe();
    const engine::Result<game::Replay> loaded = game::Replay::Load(replay.string());
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    EXPECT_EQ(loaded.value().frames, 12 * 60);
    size_t keys = 0;
    for (const game::Replay::Event& e : loaded.value().events) {
        keys += e.kind == game::Replay::Event::Kind::Action && e.action == "Throttle" ? 1 : 0;
    }
    EXPECT_GT(keys, 0u) << "no key reached the game";

    const fs::path out = dir / "verdict.txt";
    const ChildProcess::Exit played = ChildProcess::Run(
        {kGame.string(), "--headless", "--replay", replay.string()}, 120.0, {}, out.string());
    std::ifstream verdict(out);
    const std::string said((std::istreambuf_iterator<char>(verdict)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(played.Exited(0)) << "the headless playback " << played.Describe() << ": " << said;
    EXPECT_NE(said.find("matches its recording: 720 frames, 12 states"), std::string::npos) << said;
}

TEST_F(WindowReplay, ACommittedReplayPlaysBackInAWindowWhateverHasTheFocus) {
    const fs::path replay = fs::path(GEARSTORM_TESTS_DIR) / "replays" / "level03-keys.replay";
    ASSERT_TRUE(fs::exists(replay)) << replay;
    const fs::path out = dir / "verdict.txt";
    ChildProcess game = ChildProcess::Start({kGame.string(), "--replay", replay.string(), "--mute"},
                                            {"SDL_AUDIODRIVER=dummy"}, out.string());
    ASSERT_TRUE(game.isStarted());
    // Take the focus away on purpose: a playback follows its recording, not this window.
    Sleep(2.0);
    const ChildProcess::Exit other = ChildProcess::Run(
        {kGame.string(), "--windowed", "--mute", "--frames", "30", "--profile", (dir / "other.db").string()},
        60.0, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_TRUE(other.Exited(0)) << "the second window " << other.Describe();
    const ChildProcess::Exit played = game.Wait(120.0);
    std::ifstream verdict(out);
    const std::string said((std::istreambuf_iterator<char>(verdict)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(played.Exited(0)) << "the playback " << played.Describe() << ": " << said;
    EXPECT_NE(said.find("matches its recording"), std::string::npos) << said;
}

}  // namespace
