/*
 * Turns an SFX value into its clip name by position in a table, and lists the few names made at
 * startup. SoundPrefab::FromBank walks the values and asks the bank for clips by these names.
 */
#include "game/audio/SFX.hpp"

#include <array>
#include <cstddef>

namespace game {

const char* SfxName(SFX name) {
    // Entries must keep the enum's order, since the value is the index: pongIn is 19, so it is the
    // twentieth entry.
    static constexpr std::array<const char*, kSfxCount> names = {
        "clickSFX",  "theme",          "themeLight",     "popUpOpen",     "popUpClose",  "backhome",
        "nextLevel", "openGame",       "restart",        "pongDrop",      "pongExplode", "cupExplode",
        "combo1",    "combo2",         "combo3",         "combo4",        "combo5",      "combo6",
        "combo7",    "pongIn",         "endgame",        "endgamefail",   "firework",    "clap",
        "cup1",      "cup2",           "cup3",           "cup4",          "cup5",        "coin1",
        "coin2",     "countDown",      "raceStart",      "bossTheme",     "warning",     "readyGo",
        "purchase",  "upgrade",        "equip",          "success",       "win1",        "win2",
        "lose1",     "lose2",          "unlockchest",    "upgradeheart",  "headShot",    "youwin",
        "youlose",   "eventMenuTheme", "eventGameTheme", "eventBossTheme"};
    const int i = static_cast<int>(name);
    // A value outside 0 to 51 gives an empty string instead of reading past the table.
    return i >= 0 && i < kSfxCount ? names[static_cast<std::size_t>(i)] : "";
}

std::span<const std::string_view> StartupSfxNames() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<std::string_view, 10> names = {
        "clickSFX", "openGame", "popUpOpen", "popUpClose",  "backhome",
        "purchase", "upgrade",  "equip",     "unlockchest", "raceStart"};
    return names;
}

}  // namespace game
