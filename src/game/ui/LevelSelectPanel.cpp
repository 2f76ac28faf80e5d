#include "game/ui/LevelSelectPanel.hpp"

namespace game {

LevelSelectPanel* LevelSelectPanel::Instance = nullptr;

LevelSelectPanel::~LevelSelectPanel() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
