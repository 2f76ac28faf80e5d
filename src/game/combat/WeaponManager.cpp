#include "game/combat/WeaponManager.hpp"

namespace game {

WeaponAbstract* WeaponManager::Get(int) { return nullptr; }
void WeaponManager::ClearAll() {}
void WeaponManager::ClearUnuse() {}

}  // namespace game
