#include "game/ui/FinishEndlessPanel.hpp"

namespace game {

FinishEndlessPanel* FinishEndlessPanel::Instance = nullptr;

void FinishEndlessPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
