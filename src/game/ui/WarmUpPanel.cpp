#include "game/ui/WarmUpPanel.hpp"

namespace game {

WarmUpPanel* WarmUpPanel::Instance = nullptr;

WarmUpPanel::~WarmUpPanel() {
    if (Instance == this) Instance = nullptr;
}

void WarmUpPanel::SetUp(int levelNumber) {
    level = levelNumber;
    isPlaying = true;
}

}  // namespace game
