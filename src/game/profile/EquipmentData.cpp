#include "game/profile/EquipmentData.hpp"

namespace game {

EquipmentData* EquipmentData::Instance = nullptr;

void EquipmentData::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

const EquipmentData::Set& EquipmentData::Get(int id) const {
    static const Set empty;
    if (id >= 0 && id < static_cast<int>(sets.size())) return sets[static_cast<size_t>(id)];
    return sets.empty() ? empty : sets[0];
}

}  // namespace game
