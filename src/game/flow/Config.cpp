/*
 * Looks up a level's bot difficulty and writes the level into it; levels past the end share the
 * last entry.
 */
#include "game/flow/Config.hpp"

namespace game {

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

}  // namespace game
