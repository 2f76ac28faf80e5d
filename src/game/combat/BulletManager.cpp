#include "game/combat/BulletManager.hpp"

namespace game {

BulletManager* BulletManager::Instance = nullptr;

void BulletManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
