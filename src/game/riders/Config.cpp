/*
 * Picks a bot's difficulty row by level and describes the table those rows are read into.
 */
#include "game/riders/Config.hpp"

namespace game {

// With three rows, level 5 returns the last one with its `level` set to 2, the row used rather
// than the one asked for. Levels start at 0, and the table needs a row, as back() of an empty
// vector is undefined.
BotDifficulty& Config::Get(int level) {
    const int count = static_cast<int>(difficulties.size());
    if (level < count) {
        BotDifficulty& d = difficulties[static_cast<size_t>(level)];
        d.level = level;
        return d;
    }
    BotDifficulty& last = difficulties.back();
    last.level = count - 1;
    return last;
}

const engine::FieldTable<Config>& Config::Fields() {
    using F = engine::FieldTable<Config>;
    static const F table("Config", "The bot difficulty table.",
                         {
                             F::List("difficulties", &Config::difficulties, BotDifficulty::Fields(), {1},
                                     "One row per difficulty level, level 0 first")
                                 .Required(),
                         });
    return table;
}

}  // namespace game
