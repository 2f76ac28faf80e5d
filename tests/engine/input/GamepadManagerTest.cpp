/*
 * Checks opening controllers and loading mapping files through SDL, without needing a real pad.
 * The fixture gives each test a temporary folder, writes small mapping files there and asks SDL
 * itself whether a mapping arrived. Some tests never start the controller subsystem; those that do
 * must cope with machines where it can't start, so they look at the result's isAvailable before
 * expecting more.
 */
#include "engine/input/GamepadManager.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/Input.hpp"

namespace engine {
namespace {

bool HasMessage(const std::vector<std::string>& messages, const std::string& part) {
    return std::any_of(messages.begin(), messages.end(),
                       [&part](const std::string& m) { return m.find(part) != std::string::npos; });
}

class GamepadManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests run side by side don't share or delete
        // each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("gearstorm-pads-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code doesn't throw, so a failed clean-up can't fail the test.
        std::filesystem::remove_all(dir, ec);
    }
    // One Linux line for `guid`, plus a line for another platform that must be skipped.
    std::string WriteMappings(const std::string& file, const std::string& guid) const {
        std::string path = (dir / file).string();
        std::ofstream out(path);
        out << "# community mappings\n"
            << guid
            << ",Gearstorm Test Pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,"
               "leftx:a0,lefty:a1,lefttrigger:a2,righttrigger:a5,platform:Linux,\n"
            << guid << ",Gearstorm Test Pad,a:b0,b:b1,platform:Windows,\n";
        // The stream is flushed and closed as the function returns, so the caller can load the
        // file straight away.
        return path;
    }
    // SDL allocates the mapping string for the caller, who has to release it with SDL_free. A null
    // result means that SDL knows no mapping for the GUID.
    static bool HasMapping(const std::string& guid) {
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
        SDL_free(mapping);
        return mapping != nullptr;
    }
    std::filesystem::path dir;
};

TEST_F(GamepadManagerTest, EverythingIsANoOpWithoutTheSubsystem) {
    // The test means nothing if the subsystem is already running, so it stops here in that case.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    GamepadManager manager;
    EXPECT_FALSE(manager.isAvailable());
    EXPECT_FALSE(manager.Open(0).has_value());
    EXPECT_TRUE(manager.OpenPresent().empty());
    EXPECT_FALSE(manager.Close(3));
    EXPECT_FALSE(manager.Rumble(3, 1.0f, 1.0f, 100));
    EXPECT_EQ(manager.openCount(), 0);
}

TEST_F(GamepadManagerTest, MappingsFileCountsOnlyThisPlatform) {
    const std::string guid = "03000000aa110000bb22000001000000";
    std::vector<std::string> messages;
    // The file holds two mapping lines, and the Windows one doesn't count. Mappings live in SDL's
    // list for the whole process, so tests use GUIDs of their own to keep such counts right.
    EXPECT_EQ(GamepadManager::LoadMappingsFile(WriteMappings("db.txt", guid), messages), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(HasMapping(guid));
    EXPECT_EQ(GamepadManager::LoadMappingsFile((dir / "db.txt").string(), messages), 0) << "nothing new";
}

TEST_F(GamepadManagerTest, MissingMappingsFileIsAMessage) {
    std::vector<std::string> messages;
    const std::string path = (dir / "absent.txt").string();
    // -1 tells an unreadable file from one that was read but added nothing, which gives 0.
    EXPECT_EQ(GamepadManager::LoadMappingsFile(path, messages), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path), std::string::npos);
}

// Whether this machine can start controller support varies; either way Start must
// report, not fail, and the app's mapping files must be honoured when it can.
TEST_F(GamepadManagerTest, StartLoadsTheEnvironmentFileAndTheAppFile) {
    const std::string envGuid = "03000000aa110000bb22000002000000";
    const std::string appGuid = "03000000aa110000bb22000003000000";
    const std::string envFile = WriteMappings("env-db.txt", envGuid);
    const std::string appFile = WriteMappings("gamecontrollerdb.txt", appGuid);
    // SDL reads this variable when the controller subsystem starts, so it must be set before
    // StartGamepads.
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", envFile.c_str(), 1);
    {
        // The inner block destroys Input before the last check, which expects the subsystem to be
        // off again.
        Input input;
        const GamepadStartResult result = input.StartGamepads(appFile);
        ASSERT_NE(input.gamepadManager(), nullptr);
        if (result.isAvailable) {
            EXPECT_TRUE(input.gamepadManager()->isAvailable());
            EXPECT_TRUE(HasMapping(envGuid));
            EXPECT_TRUE(HasMapping(appGuid));
            EXPECT_TRUE(HasMessage(result.messages, "from " + envFile));
            EXPECT_TRUE(HasMessage(result.messages, "controller mappings: 1 new from " + appFile));
            // Pads plugged into the machine may be open too, so the two counts are compared with
            // each other and not with a fixed number.
            EXPECT_EQ(static_cast<int>(input.gamepads().size()), input.gamepadManager()->openCount());
        } else {
            EXPECT_TRUE(HasMessage(result.messages, "no game controller support"));
        }
    }
    // The environment belongs to the process; left set, it would reach later tests that start
    // controllers.
    unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the subsystem it started is stopped again";
}

TEST_F(GamepadManagerTest, MissingAppMappingsFileIsOnlyALine) {
    const std::string missing = (dir / "missing-db.txt").string();
    GamepadManager manager;
    const GamepadStartResult result = manager.Start(missing);
    if (!result.isAvailable) GTEST_SKIP() << "no controller support here";
    EXPECT_TRUE(HasMessage(result.messages, "no controller mappings file at " + missing));
    // The count stays 0 and doesn't take over the -1 that LoadMappingsFile gives for a missing
    // file.
    EXPECT_EQ(result.mappingsAdded, 0);
}

}  // namespace
}  // namespace engine
