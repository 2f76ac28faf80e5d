#pragma once

#include <string>

#include "engine/content/FieldTable.hpp"

namespace game {

// One row of the bot difficulty table: how a bot of that level drives and fights.
// Every field but `level` is read from content/bots/difficulty.json; defaults live in
// Fields() only.
struct BotDifficulty {
    int level = 0;  // the row's index, set by the table that hands the record out
    float baseDamage{};
    int maxHealth{};
    int targetPlayerPriority{};
    float distanceToShootMin{};
    float distanceToShootMax{};
    float delayBetweenShot{};
    float decisionTime{};
    float distanceFromPlayerToThrottle{};
    float distanceFromPlayerToReleaseThrottle{};
    float changeToThrottleWhenFullGas{};
    float changeToJumpWhenHit_Weaponized{};
    float changeToBreakJumpWhenHit_Weaponized{};
    float changeToThrottleWhenhit_Weaponized{};
    float changeToJumpWhenHit_NoWeaponized{};
    float changeToThrottle_NoWeaponized{};
    float changeToComeBackToPlayer{};
    float maxThrottleRatio{};
    float acceleratorVel{};
    float maxSpeed{};
    bool isWeaponReady{};
    float chaseMaxThrottleRatio{};
    float chaseThrottleConsumeRate{};
    float chaseDistance{};
    std::string icon;

    BotDifficulty() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<BotDifficulty>& Fields();
};

}  // namespace game
