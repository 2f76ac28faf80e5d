#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonReader.hpp"
#include "engine/content/Result.hpp"
#include "game/flow/LevelData.hpp"

namespace game {

// The level catalogue on disk: content/levels/levels.json names the level files in
// play order plus the tutorial level.
struct LevelCatalogueData {
    std::vector<LevelData> levels;
    LevelData tutorial;
};

class LevelLoader {
public:
    // Object kinds a level may place on its rounds.
    static const std::vector<std::string_view>& ObjectTypes();

    static LevelData Parse(const engine::JsonReader& root);
    static engine::Result<LevelData> LoadFile(const std::string& path);
    static engine::Result<LevelCatalogueData> LoadCatalogue(const std::string& contentDir);
};

}  // namespace game
