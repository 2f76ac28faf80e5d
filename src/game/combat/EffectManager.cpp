#include "game/combat/EffectManager.hpp"

namespace game {

EffectManager* EffectManager::Instance = nullptr;

void EffectManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

EffectAbstract* EffectManager::Get(int) { return nullptr; }

}  // namespace game
