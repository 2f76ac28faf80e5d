#pragma once

#include "engine/content/FieldTable.hpp"
#include "engine/core/Vector2.hpp"

namespace game {

// How the race camera frames the player, from the "camera" object of
// content/tuning.json. Defaults live in Fields() only.
struct CameraTuning {
    engine::Vector2 offset;
    float defaultCamSize{};
    float frameHeadroom{};
    float frameGroundInView{};
    float maxFrameZoom{};

    CameraTuning() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<CameraTuning>& Fields();
};

}  // namespace game
