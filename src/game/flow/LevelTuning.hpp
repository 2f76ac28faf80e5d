#pragma once

#include "engine/content/FieldTable.hpp"

namespace game {

// The race rules of one level: the "tuning" object of a level file, and the fields of
// the arena level map that plays it. Defaults live in Fields() only.
struct LevelTuning {
    int timeRequire{};
    int killRequire{};
    int totalBot{};
    int totalFirstBot{};
    int botLevelMin{};
    int botLevelMax{};
    int bossLevel{};
    bool haveBoss{};

    LevelTuning() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<LevelTuning>& Fields();
};

}  // namespace game
