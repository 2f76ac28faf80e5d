#include "game/ui/LoadingPanel.hpp"

namespace game {

LoadingPanel* LoadingPanel::Instance = nullptr;

void LoadingPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
