#pragma once

#include "engine/content/FieldTable.hpp"
#include "game/riders/CameraTuning.hpp"
#include "game/riders/RiderTuning.hpp"

namespace game {

// The game's global tuning, content/tuning.json. Defaults live in the field tables only.
struct GameTuning {
    float gravity{};
    RiderTuning rider;
    CameraTuning camera;

    GameTuning() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<GameTuning>& Fields();
};

}  // namespace game
