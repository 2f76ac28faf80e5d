/*
 * Looks up upgrade steps by row and level, and works out which upgrade levels suit a given point
 * in the game.
 */
#include "game/profile/UpgradeConfig.hpp"

#include <algorithm>
#include <cmath>

#include "engine/store/SettingsStore.hpp"

namespace game {

const std::vector<UpgradeInfo>& UpgradeConfig::Row(int row) const {
    if (row == 0) return listHP;
    if (row == 1) return listSpeed;
    // Any row other than 0 and 1 means damage.
    return listDamage;
}

std::optional<UpgradeInfo> UpgradeConfig::GetByLevel(int row, int level) const {
    const std::vector<UpgradeInfo>& list = Row(row);
    if (level < 0 || level >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(level)];
}

UpgradeInfo UpgradeConfig::GetByLevel(PropertiesType type, int level) const {
    const std::vector<UpgradeInfo>& list =
        type == PropertiesType::Health ? listHP : (type == PropertiesType::Speed ? listSpeed : listDamage);
    // Unlike the overload by row, a level outside the table throws std::out_of_range here.
    return list.at(static_cast<size_t>(level));
}

int UpgradeConfig::ReachedBy(int row, int level, int levels) const {
    const int rows = GetMaxLevel(row);
    if (levels <= 1 || rows <= 1) return 0;
    // Spreads the rows evenly over the levels: level 6 of 11 is halfway, so 5 rows give row 2. The
    // first level gives row 0 and the last gives the final row.
    const double share = static_cast<double>(level - 1) / (levels - 1);
    return std::clamp(static_cast<int>(std::lround(share * (rows - 1))), 0, rows - 1);
}

void UpgradeConfig::StoreReachedBy(engine::SettingsStore& store, int level, int levels) const {
    // These are the keys PrefInfo::GetLevel reads, so the result replaces the player's saved
    // upgrade levels.
    store.SetInt("Level_Health", ReachedBy(0, level, levels));
    store.SetInt("Level_Speed", ReachedBy(1, level, levels));
    store.SetInt("Level_Damage", ReachedBy(2, level, levels));
}

}  // namespace game
