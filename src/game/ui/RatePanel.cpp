#include "game/ui/RatePanel.hpp"

namespace game {

RatePanel* RatePanel::Instance = nullptr;

void RatePanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
