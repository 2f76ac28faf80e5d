#pragma once

#include <vector>

#include "engine/content/FieldTable.hpp"
#include "game/app/SkinSet.hpp"

namespace game {

// content/skins.json: the look of every equipment set.
struct SkinCatalogue {
    std::vector<SkinSet> sets;

    static const engine::FieldTable<SkinCatalogue>& Fields();
};

}  // namespace game
