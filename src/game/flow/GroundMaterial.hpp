#pragma once

#include "engine/core/Color.hpp"

namespace game {

// How a piece of ground (or a block built like one) is painted: the fill, a band along
// its top, a crisp outline and a pattern of the detail colour inside.
struct GroundMaterial {
    enum class Pattern {
        Speckles,  // stones and tufts scattered in the earth
        Planks,    // boards with gaps and nails: crates, walkways
    };
    engine::Color fill{0.45f, 0.32f, 0.2f};
    engine::Color top{0.35f, 0.7f, 0.25f};
    engine::Color outline{0.15f, 0.1f, 0.05f};
    engine::Color detail{0.35f, 0.25f, 0.15f};
    // Multiplied into a piece that carries a drawing of its own instead of a built look.
    engine::Color tint = engine::Color::White();
    Pattern pattern = Pattern::Speckles;
};

}  // namespace game
