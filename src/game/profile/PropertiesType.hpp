/*
 * Names the three upgradable stats; the spellings end the profile's "Level_" keys, so changing one
 * would lose saved levels.
 */
#pragma once

#include <string>

namespace game {

// These values are not UpgradeConfig row numbers, where 1 is speed and 2 is damage.
enum class PropertiesType { Health = 0, Damage = 1, Speed = 2 };

inline std::string ToString(PropertiesType type) {
    switch (type) {
    case PropertiesType::Health:
        return "Health";
    case PropertiesType::Damage:
        return "Damage";
    case PropertiesType::Speed:
        return "Speed";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
