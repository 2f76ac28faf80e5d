/*
 * Builds a pop-up with a scrolling grid of level buttons and brings it up to date on each opening.
 * SetUp shows the panel and then has Fill make the missing buttons and set the lock state and
 * stars of all of them. The player leaves through Close, which leads back to the home screen, or
 * through Play, which starts a level; both undo the Home::SetQuitActive(true) made by SetUp. Level
 * numbers count from 1 here, while the vectors count from 0.
 */
#include "game/ui/LevelSelectPanel.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

namespace {
// Gives 0 while there is no GameController or level manager, in which case Fill makes no buttons.
int TotalLevels() {
    return GameController::Instance != nullptr && GameController::Instance->levelManager != nullptr
               ? GameController::Instance->levelManager->GetTotalLevel(0)
               : 0;
}
}  // namespace

void LevelSelectPanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1640, 980}, "CHOOSE A LEVEL");
    engine::ScrollRect* scroll = ui.MakeScrollGrid(card->gameObject(), "Levels", {230, 170}, 22);
    scroll->rectTransform()->Stretch(50, 140, 50, 170);
    grid_ = scroll->content()->gameObject();
    PanelLayout::ButtonRow(ui, card->gameObject(), {{"BACK", [this] { Close(); }}}, 40);
}

void LevelSelectPanel::Fill() {
    const int total = TotalLevels();
    if (grid_ == nullptr) return;
    // The buttons are made once the catalogue is known, on the first opening.
    engine::UIFactory ui(scene());
    // Makes only the shortfall: with 10 buttons and a total of 12, levels 11 and 12 are added, and
    // a later opening with the same total adds none. Both vectors grow together, so the loop below
    // can use one index for the two.
    while (static_cast<int>(levelButtons.size()) < total) {
        const int level = static_cast<int>(levelButtons.size()) + 1;
        engine::Button* b = ui.MakeButton(
            grid_, "Level" + std::to_string(level), "", [this, level] { Play(level); }, ui.theme().primary);
        engine::Label* number = ui.MakeLabel(b->gameObject(), "Label", std::to_string(level), 60);
        number->rectTransform()->Stretch(0, 10, 0, 60);
        engine::Label* stars = ui.MakeLabel(b->gameObject(), "Stars", "", 38);
        stars->rectTransform()->Stretch(0, 100, 0, 10);
        levelButtons.push_back(b);
        starTexts.push_back(stars);
    }
    // Level 1 stays open even with nothing unlocked, and the count can't pass the catalogue: with
    // 12 levels, 0 becomes 1 and 40 becomes 12. The inner max keeps the upper bound at 1 when the
    // total is 0, since std::clamp needs bounds in order.
    const int unlocked = std::clamp(PrefInfo::GetTotalUnlockedLevel(), 1, std::max(1, total));
    for (int i = 0; i < static_cast<int>(levelButtons.size()); ++i) {
        const int level = i + 1;
        const bool isOpen = level <= unlocked;
        levelButtons[static_cast<size_t>(i)]->SetInteractable(isOpen);
        const int stars = PrefInfo::StarsOf(PrefInfo::GetLevelStats(level));
        std::string line;
        for (int s = 0; s < 3; ++s)
            line += s < stars ? "<color=#ecc507>\u2605</color>" : "<color=#1d2a44>\u2605</color>";
        starTexts[static_cast<size_t>(i)]->SetText(isOpen ? line : "<color=#9aa3b5>locked</color>");
    }
}

void LevelSelectPanel::SetUp() {
    ++openCount;
    Home::SetQuitActive(true);
    Show();
    // Awake, so the buttons made now find their rects.
    Fill();
}

void LevelSelectPanel::Close() {
    Panel::Close();
    Home::SetQuitActive(false);
    // Leaving the list lands on the home screen, set up afresh.
    if (Controller::Instance != nullptr && !Controller::Instance->isHome) Controller::Instance->SetUpHome();
}

// Calls Panel::Close and not this class's own Close, which could set up the home screen on the way
// into the level. PlayChallenge gets a 0-based index, so level 3 is passed as 2.
void LevelSelectPanel::Play(int level) {
    Panel::Close();
    Home::SetQuitActive(false);
    if (Controller::Instance != nullptr) Controller::Instance->PlayChallenge(level - 1);
}

}  // namespace game
