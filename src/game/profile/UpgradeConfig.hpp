#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include "game/profile/PropertiesType.hpp"

namespace engine {
class SettingsStore;
}

namespace game {

struct UpgradeInfo {
    int price = 0;
    int value = 0;
};

// Price and value of every upgrade level of the three properties. Entry L is level L;
// Speed values are stored ten times larger (30 means 3.0).
struct UpgradeConfig {
    std::vector<UpgradeInfo> listHP;
    std::vector<UpgradeInfo> listSpeed;
    std::vector<UpgradeInfo> listDamage;

    // Rows in the order of the upgrade screens: 0 Health, 1 Speed, anything else Damage.
    const std::vector<UpgradeInfo>& Row(int row) const;
    std::optional<UpgradeInfo> GetByLevel(int row, int level) const;
    int GetMaxLevel(int row) const { return static_cast<int>(Row(row).size()); }
    // Past the last level this throws std::out_of_range: callers show the property as maxed.
    UpgradeInfo GetByLevel(PropertiesType type, int level) const;

    // The upgrade level of `row` a player who buys upgrades steadily has reached on
    // arriving at game level `level` of `levels`: none on the first, the last on the last.
    // The level checker and the track tests ride late levels with these, as they are made.
    int ReachedBy(int row, int level, int levels) const;
    // Writes those three levels into a profile.
    void StoreReachedBy(engine::SettingsStore& store, int level, int levels) const;
};

}  // namespace game
