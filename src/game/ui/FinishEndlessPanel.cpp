#include "game/ui/FinishEndlessPanel.hpp"

namespace game {

FinishEndlessPanel* FinishEndlessPanel::Instance = nullptr;

FinishEndlessPanel::~FinishEndlessPanel() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
