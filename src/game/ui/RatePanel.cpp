#include "game/ui/RatePanel.hpp"

namespace game {

RatePanel* RatePanel::Instance = nullptr;

RatePanel::~RatePanel() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
