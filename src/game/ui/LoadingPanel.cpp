#include "game/ui/LoadingPanel.hpp"

namespace game {

LoadingPanel* LoadingPanel::Instance = nullptr;

LoadingPanel::~LoadingPanel() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
