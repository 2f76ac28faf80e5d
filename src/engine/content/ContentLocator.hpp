#pragma once

#include "engine/content/Result.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Finds the content directory for this run. Installed builds keep content
// beside the executable's share tree, developer builds run out of the build
// directory with content in the source tree, and a command-line flag can
// point anywhere. A directory counts only if it holds the marker file, so a
// stray empty "content" folder is never picked up.
class ContentLocator {
public:
    struct Options {
        // From --content. When set it is the only place looked: a wrong
        // explicit path should fail loudly, not fall back to other content.
        std::string overrideDir;
        // Usually CurrentExecutablePath(); empty skips the places beside it.
        std::string executablePath;
        // GEARSTORM_SOURCE_CONTENT_DIR in developer builds; empty skips it.
        std::string sourceTreeDir;
        // Relative to a candidate directory.
        std::string marker = "levels/levels.json";
    };

    // Places looked, in order of preference:
    //   overrideDir (alone, if set)
    //   <exe dir>/../share/gearstorm/content
    //   <exe dir>/content
    //   sourceTreeDir
    [[nodiscard]] static std::vector<std::string> Candidates(const Options& options);

    // The first candidate holding the marker, as an absolute path; otherwise an
    // error that lists every place looked.
    [[nodiscard]] static Result<std::string> Locate(const Options& options);

    // Whether `file`, with its links followed and its ".." taken back, lies inside
    // `contentDir`. A content file that names another ("levels.json" naming a level)
    // must not be able to reach outside the folder ("../../etc/passwd").
    [[nodiscard]] static bool IsInside(const std::filesystem::path& contentDir,
                                       const std::filesystem::path& file);

    // From /proc/self/exe; empty when that cannot be read.
    [[nodiscard]] static std::string CurrentExecutablePath();
};

}  // namespace engine
