#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonReader.hpp"
#include "engine/content/Result.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/LevelObjectRegistry.hpp"

namespace game {

// The level catalogue on disk: content/levels/levels.json names the level files in
// play order plus the tutorial level.
struct LevelCatalogueData {
    std::vector<LevelData> levels;
    LevelData tutorial;
};

class LevelLoader {
public:
    // The objects a level places on its rounds are read by their types in `objects`.
    static LevelData Parse(const engine::JsonReader& root,
                           const LevelObjectRegistry& objects = LevelObjectRegistry::Standard());
    static engine::Result<LevelData> LoadFile(const std::string& path);
    static engine::Result<LevelCatalogueData> LoadCatalogue(const std::string& contentDir);
};

}  // namespace game
