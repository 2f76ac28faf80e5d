/*
 * Publishes itself and initialises the home panel on Awake, then fills and shows it on SetUp.
 */
#include "game/ui/MenuController.hpp"

#include "game/ui/Home.hpp"

namespace game {

void MenuController::Awake() {
    Publish();
    if (home != nullptr) home->PostInit();
}

void MenuController::SetUp() {
    if (home == nullptr) return;
    home->SetUp();
    home->Show();
}

}  // namespace game
