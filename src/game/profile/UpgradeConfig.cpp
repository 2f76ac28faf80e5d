#include "game/profile/UpgradeConfig.hpp"

namespace game {

const std::vector<UpgradeInfo>& UpgradeConfig::Row(int row) const {
    if (row == 0) return listHP;
    if (row == 1) return listSpeed;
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
    return list.at(static_cast<size_t>(level));
}

}  // namespace game
