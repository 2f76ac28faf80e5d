/*
 * Lists the camera settings with their defaults, ranges and units in one table, which the
 * CameraTuning constructor reads for its defaults; CameraFlow::Configure() then copies the values
 * into the rig.
 */
#include "game/riders/CameraTuning.hpp"

namespace game {

// The required entries still carry defaults, because CameraFlow's constructor configures itself
// from a plain CameraTuning.
const engine::FieldTable<CameraTuning>& CameraTuning::Fields() {
    using F = engine::FieldTable<CameraTuning>;
    // A function-local static, so a CameraTuning constructed during another file's static
    // initialization still finds the table built.
    static const F table(
        "CameraTuning", "The race camera.",
        {
            F::Point("offset", &CameraTuning::offset, {1.0f, 2.5f}, "units",
                     "Where the camera looks, from the followed rider")
                .Required(),
            F::Number("defaultCamSize", &CameraTuning::defaultCamSize, 4.2f, {1.0f, 50.0f}, "units",
                      "Half the height of the view")
                .Required(),
            F::Number("frameHeadroom", &CameraTuning::frameHeadroom, 2.3f, {0.0f, 20.0f}, "units",
                      "Room kept in view above a bike's origin for its rider, in the air"),
            F::Number("frameGroundInView", &CameraTuning::frameGroundInView, 0.8f, {0.0f, 20.0f}, "units",
                      "Ground kept in view under a rider high in the air"),
            F::Number("maxFrameZoom", &CameraTuning::maxFrameZoom, 3.0f, {0.0f, 50.0f}, "units",
                      "Most the view widens to show a rider high in the air and the ground"),
        });
    return table;
}

}  // namespace game
