#include "game/riders/CameraTuning.hpp"

namespace game {

const engine::FieldTable<CameraTuning>& CameraTuning::Fields() {
    using F = engine::FieldTable<CameraTuning>;
    static const F table("CameraTuning", "The race camera.",
                         {
                             F::Point("offset", &CameraTuning::offset, {1.0f, 2.5f}, "units",
                                      "Where the camera looks, from the followed rider")
                                 .Required(),
                             F::Number("defaultCamSize", &CameraTuning::defaultCamSize, 4.2f, {1.0f, 50.0f},
                                       "units", "Half the height of the view")
                                 .Required(),
                         });
    return table;
}

}  // namespace game
