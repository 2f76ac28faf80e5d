/*
 * Looks up sprite sets by id, with a shared empty set when the table has none.
 */
#include "game/profile/EquipmentData.hpp"

namespace game {

const EquipmentData::Set& EquipmentData::Get(int id) const {
    // Static, because the function returns a reference that must stay valid after the call.
    static const Set empty;
    if (id >= 0 && id < static_cast<int>(sets.size())) return sets[static_cast<size_t>(id)];
    return sets.empty() ? empty : sets[0];
}

}  // namespace game
