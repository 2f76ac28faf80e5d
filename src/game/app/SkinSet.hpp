#pragma once

#include <string>

#include "engine/content/FieldTable.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

// The vector art of one equipment set: the stick figure's parts and the bike, drawn
// when a rider wears the set (content/skins.json).
struct SkinSet {
    engine::Sprite head, body, arm, hand, leg, foot, bike;
    std::string name;

    SkinSet() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<SkinSet>& Fields();
};

}  // namespace game
