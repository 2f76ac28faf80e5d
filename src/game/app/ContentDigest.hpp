#pragma once

#include <string>
#include <vector>

#include "engine/content/Result.hpp"
#include "game/app/Replay.hpp"

namespace game {

// What the content files that decide a race hold, file by file, so that a replay
// recorded over other levels or tuning is refused instead of played wrongly. Each file
// is digested as parsed JSON, so re-indenting one changes nothing.
class ContentDigest {
public:
    // Sorted by path.
    static engine::Result<std::vector<Replay::ContentFile>> Of(const std::string& contentDir);
    // Empty when both lists agree, else which files differ, are new or are gone.
    static std::string Compare(const std::vector<Replay::ContentFile>& recorded,
                               const std::vector<Replay::ContentFile>& current);
};

}  // namespace game
