/*
 * Table tests for where the profile database is kept: an explicit override, else XDG_DATA_HOME,
 * else HOME, else an empty path. A fake lookup replaces the real environment, so the variables of
 * the machine running the tests do not matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/store/ProfilePaths.hpp"

namespace engine {
namespace {

// The returned lookup owns the map, so it can outlive the argument. A name not in the map gives
// nullopt, which keeps an unset variable distinct from one set to an empty string.
ProfilePaths::EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

struct PathCase {
    const char* label;
    std::map<std::string, std::string> variables;
    std::string expected;
};

TEST(ProfilePathsTest, DefaultPathFollowsXdgDataHomeThenHome) {
    const PathCase cases[] = {
        {"xdg set", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/rider"}}, "/data/gearstorm/profile.db"},
        {"xdg with trailing slash", {{"XDG_DATA_HOME", "/data/"}}, "/data/gearstorm/profile.db"},
        {"xdg relative is ignored",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/rider"}},
         "/home/rider/.local/share/gearstorm/profile.db"},
        {"xdg empty is ignored",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/rider"}},
         "/home/rider/.local/share/gearstorm/profile.db"},
        {"only home", {{"HOME", "/home/rider"}}, "/home/rider/.local/share/gearstorm/profile.db"},
        {"nothing set", {}, ""},
        {"home relative", {{"HOME", "rider"}}, ""},
        {"home empty", {{"HOME", ""}}, ""},
    };
    for (const PathCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        EXPECT_EQ(ProfilePaths::DefaultProfilePath(Environment(entry.variables)), entry.expected);
        // An empty override counts as none given, so Resolve has to agree with the default path.
        EXPECT_EQ(ProfilePaths::Resolve("", Environment(entry.variables)), entry.expected);
    }
}

TEST(ProfilePathsTest, OverrideWinsAndIsMadeAbsolute) {
    const auto environment = Environment({{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/rider"}});
    EXPECT_EQ(ProfilePaths::Resolve("/tmp/test/profile.db", environment), "/tmp/test/profile.db");
    // Dot segments are folded away, /tmp/a/../b/./ becoming /tmp/b/, and the relative override
    // below is taken from the current working directory.
    EXPECT_EQ(ProfilePaths::Resolve("/tmp/a/../b/./profile.db", environment), "/tmp/b/profile.db");
    EXPECT_EQ(ProfilePaths::Resolve("saves/profile.db", environment),
              (std::filesystem::current_path() / "saves/profile.db").string());
    // An absolute override needs no environment variable at all.
    EXPECT_EQ(ProfilePaths::Resolve("/tmp/other.db", Environment({})), "/tmp/other.db");
}

}  // namespace
}  // namespace engine
