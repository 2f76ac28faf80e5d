/*
 * Describes the world tuning as a table of fields, with the rider and camera tables nested inside
 * it, from which GameTuning's constructor takes its defaults.
 */
#include "game/app/GameTuning.hpp"

namespace game {

const engine::FieldTable<GameTuning>& GameTuning::Fields() {
    using F = engine::FieldTable<GameTuning>;
    // Built on the first call and shared by every later one.
    static const F table(
        "GameTuning", "World values shared by every level.",
        {
            F::Number("gravity", &GameTuning::gravity, 111.1f, {1.0f, 1000.0f}, "units/s²",
                      "Downward acceleration of every body")
                .Required(),
            F::Object("rider", &GameTuning::rider, RiderTuning::Fields(), "Every rider's template values")
                .Required(),
            F::Object("camera", &GameTuning::camera, CameraTuning::Fields(), "The race camera").Required(),
        });
    return table;
}

}  // namespace game
