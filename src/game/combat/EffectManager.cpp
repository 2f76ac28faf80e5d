#include "game/combat/EffectManager.hpp"

namespace game {

EffectAbstract* EffectManager::Get(int) { return nullptr; }

}  // namespace game
