/*
 * Builds a small in-level menu with the level number and three buttons, each of which ends up in
 * Close. SetUp shows the panel and calls Show on the CoinManager, and Close makes the matching
 * Hide calls on both.
 */
#include "game/ui/OptionPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/flow/GameController.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

void OptionPanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1200, 520}, "OPTIONS");
    levelText = ui.MakeLabel(card->gameObject(), "Level", "", 40, ui.theme().gold);
    levelText->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 140}, {900, 60});
    PanelLayout::ButtonRow(ui, card->gameObject(),
                           {{"CONTINUE", [this] { SelectLevel(); }},
                            {"RETRY", [this] { Retry(); }},
                            {"HOME", [this] { BackHome(); }}});
}

void OptionPanel::SetUp() {
    // currentLevel counts from 0, so a value of 4 reads as LEVEL 5. GameController::Instance must
    // exist here, while a missing CoinManager is allowed for.
    if (levelText != nullptr)
        levelText->SetPlainText("LEVEL " + std::to_string(GameController::Instance->currentLevel + 1));
    Show();
    if (CoinManager::Instance != nullptr) CoinManager::Instance->Show(-1);
}

// The buttons' handlers go through this override, so the coin display is released along with the
// panel whichever one is pressed.
void OptionPanel::Close() {
    Hide();
    if (CoinManager::Instance != nullptr) CoinManager::Instance->Hide(-1);
}

void OptionPanel::BackHome() {
    Close();
    GameController::Instance->Close();
}

void OptionPanel::Retry() {
    GameController::Instance->Retry();
    Close();
}

}  // namespace game
