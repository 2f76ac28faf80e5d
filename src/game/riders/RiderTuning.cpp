/*
 * Describes the rider's template values in one table: for each value its member, default, allowed
 * range, unit and a line of help. The record's constructor fills a new object from this table
 * through SetDefaults, so the defaults written here are the ones a rider starts with. A value
 * added to the record needs a row here as well, or it stays at the zero its declaration gives it.
 */
#include "game/riders/RiderTuning.hpp"

namespace game {

// Hands out a reference to the one shared table, which lives until the program ends, so callers
// may keep it.
const engine::FieldTable<RiderTuning>& RiderTuning::Fields() {
    using F = engine::FieldTable<RiderTuning>;
    using T = RiderTuning;
    // Built on the first call, so a record constructed during static start-up in another source
    // file still finds it ready. Building the table must not create a RiderTuning, since its
    // constructor calls Fields() again while the table is unfinished. Masses, jump power and tank
    // capacity have a lower bound above zero. With the defaults, a full tank of 1.0 used at 0.2
    // per second gives 5 seconds of boost.
    static const F table(
        "RiderTuning", "The template values of every rider, the player's and the bots'.",
        {
            F::Number("jumpPower", &T::jumpPower, 20.0f, {0.1f, 200.0f}, "units/s",
                      "Upward speed a jump gives")
                .Required(),
            F::Number("maxBreakingSpeed", &T::maxBreakingSpeed, 4.0f, {0.0f, 100.0f}, "units/s",
                      "Top backward speed when braking in the air")
                .Required(),
            F::Number("maxThrottleValue", &T::maxThrottleValue, 1.0f, {0.01f, 100.0f}, "",
                      "Capacity of the gas tank")
                .Required(),
            F::Number("throttleConsumeValue", &T::throttleConsumeValue, 0.2f, {0.0f, 100.0f}, "per s",
                      "Gas used per second of boost")
                .Required(),
            F::Number("throttleRefillDelayTime", &T::throttleRefillDelayTime, 1.5f, {0.0f, 100.0f}, "s",
                      "Time between two refills of a fifth of the tank")
                .Required(),
            F::Number("shieldDuration", &T::shieldDuration, 5.0f, {0.0f, 100.0f}, "s",
                      "How long a shield lasts")
                .Required(),
            F::Number("boosterGasAmount", &T::boosterGasAmount, 0.5f, {0.0f, 100.0f}, "",
                      "Gas a gas pickup adds")
                .Required(),
            F::Number("boosterShieldTime", &T::boosterShieldTime, 10.0f, {0.0f, 100.0f}, "s",
                      "How long the shield booster's shield lasts")
                .Required(),
            F::Number("bikeMass", &T::bikeMass, 12.0f, {0.01f, 10000.0f}, "kg", "Mass of the bike body")
                .Required(),
            F::Number("wheelMass", &T::wheelMass, 1.0f, {0.01f, 10000.0f}, "kg", "Mass of the wheel")
                .Required(),
            F::Number("figureMass", &T::figureMass, 2.4f, {0.01f, 10000.0f}, "kg",
                      "Total mass of the stick figure, shared among its ten parts")
                .Required(),
            F::Number("wheelFriction", &T::wheelFriction, 0.9f, {0.0f, 10.0f}, "",
                      "Grip of the wheels on the ground")
                .Required(),
            F::Number("blastImpulseScale", &T::blastImpulseScale, 20.0f, {0.0f, 1000.0f}, "",
                      "How hard a dead rider's bike is thrown when it blows up, as a multiple of the "
                      "blast's base push of (3..5, 6)")
                .Required(),
            F::Number("blastLever", &T::blastLever, 0.3f, {0.0f, 5.0f}, "units",
                      "Farthest the blast lands from the bike's middle; the farther, the faster the wreck "
                      "spins")
                .Required(),
        });
    return table;
}

}  // namespace game
