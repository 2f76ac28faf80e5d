/*
 * Describes the trap rules as tables of names, defaults, ranges and help texts. The constructors
 * of HazardTuning and Traps fill themselves from these tables, so a default changed here changes
 * every freshly made object. The table of kinds is nested in the main one under "traps".
 */
#include "game/combat/HazardTuning.hpp"

namespace game {

const engine::FieldTable<HazardTuning::Traps>& HazardTuning::Traps::Fields() {
    using F = engine::FieldTable<Traps>;
    // All six kinds share one description, so a field added to TrapTemplate's table appears in
    // each of them.
    const auto& kind = TrapTemplate::Fields();
    // Built on the first call and kept for the rest of the run, so a constructor can ask for it at
    // any time, even during static start-up.
    static const F table(
        "TrapKinds", "Each kind of trap on level 0.",
        {
            F::Object("spikes", &Traps::spikes, kind, "Floor spikes"),
            F::Object("thorn", &Traps::thorn, kind, "Thorn mounds, hurting on contact"),
            F::Object("fire", &Traps::fire, kind, "Fire pits; they also set riders burning"),
            F::Object("toxic", &Traps::toxic, kind, "Toxic pools: their damage is per poison tick"),
            F::Object("mud", &Traps::mud, kind, "Mud pools: they slow riders and do no damage"),
            F::Object("swing", &Traps::swing, kind, "The thorn of a swinging bar"),
        });
    return table;
}

const engine::FieldTable<HazardTuning>& HazardTuning::Fields() {
    using F = engine::FieldTable<HazardTuning>;
    using T = HazardTuning;
    // The lower bounds of botDamageDivisor and platformSpeed lie above zero, which keeps a divisor
    // of zero and a platform that never moves out of the accepted range. With the defaults, a hit
    // of 46 comes to 20 for a bot, while 11.5 would come to 5 and is raised to the floor of 10. A
    // fire hit of 20 gives burn ticks of 10.
    static const F table(
        "HazardTuning", "The rules every trap shares, and each kind's template.",
        {
            F::Notes("doc"),
            F::Number("damagePerLevel", &T::damagePerLevel, 1.35f, {0.0f, 100.0f}, "health",
                      "Damage a trap gains per level number of the level it stands in"),
            F::Number("botDamageDivisor", &T::botDamageDivisor, 2.3f, {0.1f, 100.0f}, "",
                      "Spikes and a thorn's touch hurt a bot by the damage divided by this..."),
            F::Number("botDamageFloor", &T::botDamageFloor, 10.0f, {0.0f, 1000.0f}, "health",
                      "...but never by less than this"),
            F::Number("burnShare", &T::burnShare, 0.5f, {0.0f, 10.0f}, "",
                      "A fire trap's burn ticks deal this share of its hit"),
            F::Number("swingAmplitude", &T::swingAmplitude, 70.0f, {0.0f, 180.0f}, "degrees",
                      "How far a swinging bar swings either side of straight down"),
            F::Number("swingPhaseStep", &T::swingPhaseStep, 0.03141593f, {0.0f, 1.0f}, "radians",
                      "The bar's swing phase advance per frame (pi/100: back and forth in 200 frames)"),
            F::Number("platformSpeed", &T::platformSpeed, 3.0f, {0.01f, 100.0f}, "units/s",
                      "A moving platform's speed unless its level gives one"),
            F::Number("platformArriveDistance", &T::platformArriveDistance, 0.02f, {0.001f, 1.0f}, "units",
                      "How close to a waypoint counts as there"),
            F::Object("traps", &T::traps, Traps::Fields(), "Each kind of trap"),
        });
    return table;
}

}  // namespace game
