#pragma once

#include <string>

namespace game {

// Values are stored in the profile and used as indices.
enum class EquipmentType { Helmet = 0, Armor = 1, Gloves = 2, Bike = 3 };

inline constexpr int kEquipmentTypeCount = 4;

// The enumeration name as written inside profile keys ("Helmet", "Armor", ...).
inline std::string ToString(EquipmentType type) {
    switch (type) {
    case EquipmentType::Helmet:
        return "Helmet";
    case EquipmentType::Armor:
        return "Armor";
    case EquipmentType::Gloves:
        return "Gloves";
    case EquipmentType::Bike:
        return "Bike";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
