#pragma once

#include <string>

namespace game {

// One row of the bot difficulty table: how a bot of that level drives and fights.
struct BotDifficulty {
    int level = 0;
    float baseDamage = 5.0f;
    int maxHealth = 100;
    int targetPlayerPriority = 0;
    float distanceToShootMin = 0.5f;
    float distanceToShootMax = 6.0f;
    float delayBetweenShot = 0.5f;
    float decisionTime = 3.0f;
    float distanceFromPlayerToThrottle = 3.0f;
    float distanceFromPlayerToReleaseThrottle = -8.0f;
    float changeToThrottleWhenFullGas = 50.0f;
    float changeToJumpWhenHit_Weaponized = 0.5f;
    float changeToBreakJumpWhenHit_Weaponized = 0.5f;
    float changeToThrottleWhenhit_Weaponized = 0.5f;
    float changeToJumpWhenHit_NoWeaponized = 0.5f;
    float changeToThrottle_NoWeaponized = 0.5f;
    float changeToComeBackToPlayer = 0.1f;
    float maxThrottleRatio = 1.6f;
    float acceleratorVel = 230.0f;
    float maxSpeed = 3.0f;
    bool isWeaponReady = false;
    float chaseMaxThrottleRatio = 0.0f;
    float chaseThrottleConsumeRate = 0.0f;
    float chaseDistance = 0.0f;
    std::string icon;  // avatar sprite name shown on the bot's marker; empty for none
};

}  // namespace game
