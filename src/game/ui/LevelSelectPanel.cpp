#include "game/ui/LevelSelectPanel.hpp"

namespace game {

LevelSelectPanel* LevelSelectPanel::Instance = nullptr;

void LevelSelectPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
