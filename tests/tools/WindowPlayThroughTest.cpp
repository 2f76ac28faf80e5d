// The real game in a window on an X server of its own, played from a first launch
// through the tutorial to home, into level 1, to its win and home again: once with the
// keyboard alone and once with the mouse alone, typed and clicked through the X server.
// The server is private, so no other window can take the focus; every wait has a
// deadline, and the game's log lines say where it has got to.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using Clock = std::chrono::steady_clock;

const fs::path kGame = fs::path(GEARSTORM_BINARY_DIR) / "gearstorm";

bool HaveProgram(const std::string& name) {
    return ChildProcess::Run({"sh", "-c", "command -v " + name + " >/dev/null"}, 10.0).Exited(0);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Count(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

class WindowPlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";
        ASSERT_TRUE(fs::exists(kGame)) << kGame;
        dir = fs::path(GEARSTORM_BINARY_DIR) / "window-play" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Xvfb picks a free display and writes its number to fd 3.
        const fs::path number = dir / "display.txt";
        server = ChildProcess::Start(
            {"sh", "-c", "exec Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>" + number.string()});
        ASSERT_TRUE(server.isStarted());
        ASSERT_TRUE(Until([&] { return !ReadAll(number).empty(); }, 20.0)) << "Xvfb did not start";
        std::string n = ReadAll(number);
        n.erase(n.find_last_not_of(" \n") + 1);
        display = "DISPLAY=:" + n;
        log = dir / "game.log";
        game = ChildProcess::Start({"sh", "-c",
                                    "exec '" + kGame.string() + "' --windowed --mute --profile '" +
                                        (dir / "profile.db").string() + "' 2>'" + log.string() + "'"},
                                   {display, "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(game.isStarted());
        ASSERT_TRUE(Until([&] { return Window(); }, 30.0)) << "the game's window never showed";
    }

    static bool Until(const std::function<bool()>& done, double seconds,
                      const std::function<void()>& meanwhile = {}) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            if (done()) return true;
            if (meanwhile) meanwhile();
            Sleep(0.05);
        }
        return done();
    }
    bool Window() {
        const fs::path out = dir / "window.txt";
        if (!X({"xdotool", "search", "--pid", std::to_string(game.pid())}, out)) return false;
        std::ifstream in(out);
        return static_cast<bool>(std::getline(in, window)) && !window.empty();
    }
    bool X(const std::vector<std::string>& args, const fs::path& out = {}) {
        return ChildProcess::Run(args, 5.0, {display}, out.string()).Exited(0);
    }
    // The game has logged `line` at least `times` times.
    bool Logged(const std::string& line, size_t times = 1) { return Count(ReadAll(log), line) >= times; }
    bool WaitFor(const std::string& line, double seconds, size_t times = 1,
                 const std::function<void()>& meanwhile = {}) {
        return Until([&] { return Logged(line, times); }, seconds, meanwhile);
    }
    void Key(const std::string& key) { X({"xdotool", "key", "--window", window, key}); }
    void KeyDown(const std::string& key) { X({"xdotool", "keydown", "--window", window, key}); }
    void KeyUp(const std::string& key) { X({"xdotool", "keyup", "--window", window, key}); }
    // Canvas points (1920 x 1080) to the 1280 x 720 window.
    void MouseTo(float x, float y) {
        X({"xdotool", "mousemove", "--window", window, std::to_string(static_cast<int>(x * 2.0f / 3.0f)),
           std::to_string(static_cast<int>(y * 2.0f / 3.0f))});
    }
    void Click(float x, float y) {
        MouseTo(x, y);
        Sleep(0.1);
        X({"xdotool", "click", "1"});
    }
    void ExpectQuitByItself() {
        const ChildProcess::Exit exit = game.Wait(20.0);
        EXPECT_TRUE(exit.Exited(0)) << "the game " << exit.Describe() << "\n" << ReadAll(log);
    }

    fs::path dir;
    fs::path log;
    ChildProcess server;
    ChildProcess game;
    std::string display;
    std::string window;
};

TEST_F(WindowPlayThrough, WithTheKeyboardAlone) {
#if defined(__SANITIZE_ADDRESS__)
    // A real window ridden by xdotool runs several times slower under the sanitizer than
    // its deadlines allow; the same play-through runs headless in that build.
    GTEST_SKIP() << "real-window play-through is not run under the address sanitizer";
#endif
    ASSERT_TRUE(WaitFor("level 0 starts", 30.0)) << "a first launch rides the tutorial";
    X({"xdotool", "windowfocus", window});
    const auto ride = [&](const std::string& won) {
        KeyDown("Right");
        auto nextJump = Clock::now();
        const bool ok = WaitFor(won, 300.0, 1, [&] {
            if (Clock::now() < nextJump) return;
            Key("Up");
            nextJump = Clock::now() + std::chrono::milliseconds(600);
        });
        KeyUp("Right");
        return ok;
    };
    ASSERT_TRUE(ride("level 0 won")) << ReadAll(log);
    ASSERT_TRUE(WaitFor("the home screen is up", 15.0)) << ReadAll(log);
    Sleep(1.5);
    Key("Return");  // PLAY
    Sleep(1.0);
    Key("Return");  // level 1
    ASSERT_TRUE(WaitFor("level 1 starts", 15.0)) << ReadAll(log);
    ASSERT_TRUE(ride("level 1 won")) << ReadAll(log);
    // The result screen opens a moment after the win; until it does, the back key does
    // nothing, and on it the back key goes home.
    auto nextTry = Clock::now();
    ASSERT_TRUE(WaitFor("the home screen is up", 30.0, 2, [&] {
        if (Clock::now() < nextTry) return;
        Key("Escape");
        nextTry = Clock::now() + std::chrono::milliseconds(700);
    })) << ReadAll(log);
    Sleep(1.5);
    Key("Escape");  // do you want to quit?
    Sleep(1.0);
    Key("Right");
    Key("Return");
    ExpectQuitByItself();
}

TEST_F(WindowPlayThrough, WithTheMouseAlone) {
#if defined(__SANITIZE_ADDRESS__)
    // A real window ridden by xdotool runs several times slower under the sanitizer than
    // its deadlines allow; the same play-through runs headless in that build.
    GTEST_SKIP() << "real-window play-through is not run under the address sanitizer";
#endif
    ASSERT_TRUE(WaitFor("level 0 starts", 30.0)) << "a first launch rides the tutorial";
    // Pressed on the on-screen BOOST button, slid to JUMP and let go, over and over: a
    // fresh press each time, so one made while the loading screen still covered the race
    // is not the only one.
    const auto ride = [&](const std::string& won) {
        auto next = Clock::now();
        return WaitFor(won, 300.0, 1, [&] {
            if (Clock::now() < next) return;
            MouseTo(1750, 900);
            X({"xdotool", "mousedown", "1"});
            Sleep(0.3);
            MouseTo(1530, 930);
            Sleep(0.25);
            X({"xdotool", "mouseup", "1"});
            next = Clock::now() + std::chrono::milliseconds(100);
        });
    };
    ASSERT_TRUE(ride("level 0 won")) << ReadAll(log);
    ASSERT_TRUE(WaitFor("the home screen is up", 15.0)) << ReadAll(log);
    Sleep(1.5);
    Click(1320, 470);  // PLAY
    Sleep(1.0);
    Click(330, 282);  // level 1, the list's first
    ASSERT_TRUE(WaitFor("level 1 starts", 15.0)) << ReadAll(log);
    ASSERT_TRUE(ride("level 1 won")) << ReadAll(log);
    // The result screen opens a moment after the win; until then the click meets nothing.
    auto nextTry = Clock::now();
    ASSERT_TRUE(WaitFor("the home screen is up", 30.0, 2, [&] {
        if (Clock::now() < nextTry) return;
        Click(1340, 848);  // the result's HOME
        nextTry = Clock::now() + std::chrono::milliseconds(1000);
    })) << ReadAll(log);
    Sleep(1.5);
    Click(1320, 780);  // QUIT
    Sleep(1.0);
    Click(1128, 724);  // the question's QUIT
    ExpectQuitByItself();
}

}  // namespace
