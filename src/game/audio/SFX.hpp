#pragma once

#include <span>
#include <string_view>

namespace game {

// Every named sound of the game; the value indexes the clip table.
enum class SFX {
    clickSFX = 0,
    theme = 1,
    themeLight = 2,
    popUpOpen = 3,
    popUpClose = 4,
    backhome = 5,
    nextLevel = 6,
    openGame = 7,
    restart = 8,
    pongDrop = 9,
    pongExplode = 10,
    cupExplode = 11,
    combo1 = 12,
    combo2 = 13,
    combo3 = 14,
    combo4 = 15,
    combo5 = 16,
    combo6 = 17,
    combo7 = 18,
    pongIn = 19,
    endgame = 20,
    endgamefail = 21,
    firework = 22,
    clap = 23,
    cup1 = 24,
    cup2 = 25,
    cup3 = 26,
    cup4 = 27,
    cup5 = 28,
    coin1 = 29,
    coin2 = 30,
    countDown = 31,
    raceStart = 32,
    bossTheme = 33,
    warning = 34,
    readyGo = 35,
    purchase = 36,
    upgrade = 37,
    equip = 38,
    success = 39,
    win1 = 40,
    win2 = 41,
    lose1 = 42,
    lose2 = 43,
    unlockchest = 44,
    upgradeheart = 45,
    headShot = 46,
    youwin = 47,
    youlose = 48,
    eventMenuTheme = 49,
    eventGameTheme = 50,
    eventBossTheme = 51,
};

inline constexpr int kSfxCount = 52;

// The name a sound goes by in content/sounds.json.
const char* SfxName(SFX name);

// The effects the menus play, and the one a race's set-up opens with (played as it starts
// the others' making). With speakers, only these are made before the first screen; the
// others, which only a race plays, while the first race is set up.
std::span<const std::string_view> StartupSfxNames();

}  // namespace game
