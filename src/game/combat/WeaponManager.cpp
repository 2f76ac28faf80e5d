#include "game/combat/WeaponManager.hpp"

namespace game {

WeaponManager* WeaponManager::Instance = nullptr;

void WeaponManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

WeaponAbstract* WeaponManager::Get(int) { return nullptr; }
void WeaponManager::ClearAll() {}
void WeaponManager::ClearUnuse() {}

}  // namespace game
