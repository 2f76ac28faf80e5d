#include "game/ui/BackButtonController.hpp"

namespace game {

BackButtonController* BackButtonController::Instance = nullptr;

void BackButtonController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
