#pragma once

#include <vector>

#include "engine/content/FieldTable.hpp"
#include "game/riders/BotDifficulty.hpp"

namespace game {

// The bot difficulty table, indexed by difficulty level (content/bots/difficulty.json).
struct Config {
    std::vector<BotDifficulty> difficulties;

    // The record of `level`, or the last record for a level past the table; the
    // record learns its own index.
    BotDifficulty& Get(int level);

    static const engine::FieldTable<Config>& Fields();
};

}  // namespace game
