#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/profile/EquipmentType.hpp"

namespace game {

// What a piece of equipment adds. A non-zero flat value wins; otherwise the
// percentage field gives the bonus as a share of the rider's by-level value.
struct Properties {
    int health = 0;
    float health2 = 0.0f;
    int damage = 0;
    float damage2 = 0.0f;
    float speed = 0.0f;
    float speed2 = 0.0f;
};

// One piece of equipment; `id` numbers it within its slot and picks its sprite set.
struct Equipment {
    int id = 0;
    std::string name;
    EquipmentType type = EquipmentType::Helmet;
    std::string shopIcon;
    int cost = 0;
    int rating = 1;
    bool shopOnly = true;
    bool isSet = false;
    Properties properties;
};

// The shop pieces of one slot, in display order.
struct EquipmentDataGroup {
    std::vector<Equipment> list;
};

// A special set: one piece per slot.
struct SetDataGroup {
    std::string name;
    std::string description;
    int price = 0;
    std::array<Equipment, kEquipmentTypeCount> list;
    std::string panel;
    std::string iconPreview;
    bool isUnlockOnly = false;
};

}  // namespace game
