// The real game launched in a window: the boot screen is its first frame, and the load
// behind it ends the way a launch without one would, on success, on bad content and when
// the window is closed while it loads.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

const fs::path kGame = fs::path(GEARSTORM_BINARY_DIR) / "gearstorm";

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "present <time> <flat|content> <what>" -> "<flat|content> <what>"
std::string Present(const std::string& line) {
    std::istringstream in(line);
    std::string word, time, look, what;
    in >> word >> time >> look >> what;
    return word == "present" ? look + " " + what : "";
}

class BootLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display (make test runs one under Xvfb)";
        ASSERT_TRUE(fs::exists(kGame)) << kGame;
        dir = fs::path(GEARSTORM_BINARY_DIR) / "boot-launch" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ChildProcess Launch(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {kGame.string(), "--windowed", "--mute", "--profile", (dir / "profile.db").string()});
        return ChildProcess::Start(args, {"SDL_AUDIODRIVER=dummy", "GEARSTORM_FRAME_LOG=" + log().string()});
    }
    fs::path log() const { return dir / "frames.log"; }
    std::vector<std::string> Presents() const {
        std::vector<std::string> out;
        for (const std::string& line : Lines(log()))
            if (!Present(line).empty()) out.push_back(Present(line));
        return out;
    }

    fs::path dir;
};

TEST_F(BootLaunch, TheFirstFrameIsTheBootScreenAndTheGameFollows) {
    const ChildProcess::Exit exit = Launch({"--level", "1", "--frames", "30"}).Wait(120.0);
    ASSERT_TRUE(exit.Exited(0)) << exit.Describe();
    const std::vector<std::string> presents = Presents();
    ASSERT_FALSE(presents.empty());
    EXPECT_EQ(presents.front(), "content boot");
}

TEST_F(BootLaunch, BadContentFoundBehindTheBootScreenEndsTheLaunchWithAnError) {
    const fs::path content = dir / "content";
    fs::copy(GEARSTORM_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "upgrades.json") << "{ not json";
    const ChildProcess::Exit exit = Launch({"--content", content.string(), "--frames", "30"}).Wait(120.0);
    EXPECT_TRUE(exit.Exited(1)) << exit.Describe();
    const std::vector<std::string> presents = Presents();
    ASSERT_FALSE(presents.empty());
    EXPECT_EQ(presents.front(), "content boot");
}

// A player's launch waits out the boot screen; closing the window then ends it at once.
TEST_F(BootLaunch, ClosingTheWindowDuringTheBootEndsTheGame) {
    ChildProcess game = Launch({});
    ASSERT_TRUE(game.isStarted());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Presents().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(Presents().empty()) << "no frame was shown";
    // SDL turns the signal into the window's quit event.
    ::kill(game.pid(), SIGTERM);
    const ChildProcess::Exit exit = game.Wait(60.0);
    EXPECT_TRUE(exit.Exited(0)) << exit.Describe();
}

}  // namespace
