/*
 * Describes the fields of a bot difficulty row to the engine's field table: the key, the member it
 * fills, the default, a line of help and, for numbers, a range and unit where they have one. The
 * one table serves two uses: the BotDifficulty constructor takes its defaults from it, and
 * Config::Fields() hands it on as the layout of the rows in the difficulty list. `level` has no
 * entry, since it is the row's place in that list and Config::Get() writes it.
 */
#include "game/riders/BotDifficulty.hpp"

namespace game {

const engine::FieldTable<BotDifficulty>& BotDifficulty::Fields() {
    using F = engine::FieldTable<BotDifficulty>;
    using D = BotDifficulty;
    // Race distance: how far the player leads this bot along the track (negative when
    // the bot leads). Chances of a hit reaction are shares of 1.
    static const F table(
        "BotDifficulty", "One difficulty level of the bots, from the easiest (the first row) up.",
        {
            F::Number("baseDamage", &D::baseDamage, 5.0f, {}, "",
                      "Factor the bot's weapons multiply their damage by"),
            F::Number("maxHealth", &D::maxHealth, 100, {1, 100000}, "", "The bot's health"),
            F::Number("targetPlayerPriority", &D::targetPlayerPriority, 0, {}, "",
                      "1 or more lets the bot brake to come back to the player"),
            F::Number("distanceToShootMin", &D::distanceToShootMin, 0.5f, {}, "units",
                      "The primary weapon fires only when the player leads by more than this"),
            F::Number("distanceToShootMax", &D::distanceToShootMax, 6.0f, {}, "units",
                      "The primary weapon fires only when the player leads by less than this"),
            F::Number("delayBetweenShot", &D::delayBetweenShot, 0.5f, {}, "s",
                      "Time between two shots of one weapon slot"),
            F::Number("decisionTime", &D::decisionTime, 3.0f, {}, "s", "Time between two decisions"),
            F::Number("distanceFromPlayerToThrottle", &D::distanceFromPlayerToThrottle, 3.0f, {}, "units",
                      "Boost when the player leads by more than this"),
            F::Number("distanceFromPlayerToReleaseThrottle", &D::distanceFromPlayerToReleaseThrottle, -8.0f,
                      {}, "units", "Stop boosting when the race distance drops below this"),
            F::Number("changeToThrottleWhenFullGas", &D::changeToThrottleWhenFullGas, 50.0f, {}, "%",
                      "Chance per decision to boost with a full tank"),
            F::Number("changeToJumpWhenHit_Weaponized", &D::changeToJumpWhenHit_Weaponized, 0.5f, {}, "",
                      "Hit reaction of an armed bot: chance to jump"),
            F::Number("changeToBreakJumpWhenHit_Weaponized", &D::changeToBreakJumpWhenHit_Weaponized, 0.5f,
                      {}, "", "Hit reaction of an armed bot: chance to jump, then brake"),
            F::Number("changeToThrottleWhenhit_Weaponized", &D::changeToThrottleWhenhit_Weaponized, 0.5f, {},
                      "", "Hit reaction of an armed bot: chance to boost"),
            F::Number("changeToJumpWhenHit_NoWeaponized", &D::changeToJumpWhenHit_NoWeaponized, 0.5f, {}, "",
                      "Hit reaction of an unarmed bot: chance to jump"),
            F::Number("changeToThrottle_NoWeaponized", &D::changeToThrottle_NoWeaponized, 0.5f, {}, "",
                      "Hit reaction of an unarmed bot: boost when the tank is at most this full"),
            F::Number("changeToComeBackToPlayer", &D::changeToComeBackToPlayer, 0.1f, {}, "",
                      "Threshold of the come-back brake"),
            F::Number("maxThrottleRatio", &D::maxThrottleRatio, 1.6f, {1.0f, 5.0f}, "",
                      "Speed factor while boosting"),
            F::Number("acceleratorVel", &D::acceleratorVel, 230.0f, {1.0f, 2000.0f}, "",
                      "The bot's acceleration constant"),
            F::Number("maxSpeed", &D::maxSpeed, 3.0f, {0.1f, 50.0f}, "units/s", "The bot's top speed"),
            F::Flag("isWeaponReady", &D::isWeaponReady, false, "The bot starts with a random primary weapon"),
            // The start kick divides the gas use by its rate and boosts at its ratio: a
            // row that leaves them at 0 would stall every spawned bot.
            F::Number("chaseMaxThrottleRatio", &D::chaseMaxThrottleRatio, 0.0f, {1.0f, 5.0f}, "",
                      "Speed factor during the start kick")
                .Required(),
            F::Number("chaseThrottleConsumeRate", &D::chaseThrottleConsumeRate, 0.0f, {0.1f, 100.0f}, "",
                      "Divides the gas use during the start kick")
                .Required(),
            F::Number("chaseDistance", &D::chaseDistance, 0.0f, {}, "units",
                      "Race distance the start kick aims for")
                .Required(),
            F::Text("icon", &D::icon, "", "Art name of the avatar on the bot's marker; empty for none"),
        });
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference. Nothing in its entries may construct a BotDifficulty: that constructor calls
    // Fields(), which would re-enter the static while it is still being initialized.
    return table;
}

}  // namespace game
