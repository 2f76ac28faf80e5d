/*
 * Describes each tuning field once, with its key, default, allowed range and help text, along with
 * the rules that tie fields together. The LevelTuning constructor takes its defaults from this
 * table, so a changed default here reaches every new object. The rules are predicates over a whole
 * LevelTuning, since they compare fields with each other.
 */
#include "game/flow/LevelTuning.hpp"

namespace game {

const engine::FieldTable<LevelTuning>& LevelTuning::Fields() {
    using F = engine::FieldTable<LevelTuning>;
    using T = LevelTuning;
    // Built on the first call. Nothing in this initialiser may default-construct a LevelTuning,
    // because that constructor calls Fields() again while the table is still being built. The
    // defaults should also pass the rules: 2 starting bots fit in 2 total. Setting haveBoss alone
    // fails the last rule, as 2 > 2 is false; totalBot must then be at least 3.
    static const F table(
        "LevelTuning",
        "The race rules of one level; a level file that has no \"tuning\" takes every default.",
        {
            F::Number("timeRequire", &T::timeRequire, 120, {1, 3600}, "s",
                      "Target time shown and rewarded by the win screen"),
            F::Number("killRequire", &T::killRequire, 5, {0, 100}, "", "Kills needed for the kill star"),
            F::Number("totalBot", &T::totalBot, 2, {0, 100}, "", "Bots in the whole race, the boss included"),
            F::Number("totalFirstBot", &T::totalFirstBot, 2, {0, 5}, "", "Bots placed at the start line"),
            F::Number("botLevelMin", &T::botLevelMin, 0, {0, 100}, "",
                      "Lowest difficulty level of an ordinary bot"),
            F::Number("botLevelMax", &T::botLevelMax, 3, {0, 100}, "",
                      "Highest difficulty level of an ordinary bot"),
            F::Number("bossLevel", &T::bossLevel, 0, {0, 100}, "", "Difficulty level of the boss"),
            F::Flag("haveBoss", &T::haveBoss, false, "A boss joins in the last round, as one of totalBot"),
        },
        {
            {"totalFirstBot cannot exceed totalBot",
             [](const T& t) { return t.totalFirstBot <= t.totalBot; }},
            {"botLevelMin cannot exceed botLevelMax",
             [](const T& t) { return t.botLevelMin <= t.botLevelMax; }},
            {"a boss is one of totalBot and joins later, so totalBot must exceed totalFirstBot",
             [](const T& t) { return !t.haveBoss || t.totalBot > t.totalFirstBot; }},
        });
    return table;
}

}  // namespace game
