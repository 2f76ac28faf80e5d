#include "engine/store/ProfilePaths.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// The XDG base-directory rules ignore relative values rather than resolving them,
// since a relative data directory would move with the working directory.
std::optional<std::filesystem::path> AbsoluteDirectory(const ProfilePaths::EnvironmentLookup& environment,
                                                       const std::string& name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::filesystem::path directory(*value);
    if (!directory.is_absolute()) {
        return std::nullopt;
    }
    return directory;
}

}  // namespace

std::optional<std::string> ProfilePaths::ReadProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string ProfilePaths::DefaultProfilePath(const EnvironmentLookup& environment) {
    std::filesystem::path dataHome;
    if (const auto xdg = AbsoluteDirectory(environment, "XDG_DATA_HOME")) {
        dataHome = *xdg;
    } else if (const auto home = AbsoluteDirectory(environment, "HOME")) {
        dataHome = *home / ".local" / "share";
    } else {
        return {};
    }
    return (dataHome / "gearstorm" / "profile.db").lexically_normal().string();
}

std::string ProfilePaths::Resolve(const std::string& overridePath, const EnvironmentLookup& environment) {
    if (overridePath.empty()) {
        return DefaultProfilePath(environment);
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(overridePath, error);
    // Without a working directory the path is still usable as given.
    return error ? overridePath : absolute.lexically_normal().string();
}

}  // namespace engine
