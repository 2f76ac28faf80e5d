#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// Where the profile file lives. The environment comes in through a lookup function so
// the rules can be exercised without touching the process environment.
class ProfilePaths {
public:
    // Returns the variable's value, or nullopt when it is not set.
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

    static std::optional<std::string> ReadProcessEnvironment(const std::string& name);

    // $XDG_DATA_HOME/gearstorm/profile.db when XDG_DATA_HOME is set and absolute, else
    // $HOME/.local/share/gearstorm/profile.db. Empty when neither gives an absolute
    // directory; opening an empty path falls back to an unsaved in-memory profile.
    static std::string DefaultProfilePath(const EnvironmentLookup& environment = ReadProcessEnvironment);

    // The --profile override (made absolute against the working directory) when it is
    // not empty, else the default path.
    static std::string Resolve(const std::string& overridePath,
                               const EnvironmentLookup& environment = ReadProcessEnvironment);
};

}  // namespace engine
