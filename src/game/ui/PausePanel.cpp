/*
 * Runs the pause menu from opening to one of its exits. SetUp lowers the music, pauses the game
 * and shows the menu; Close undoes the music and the coin display but leaves the game paused. Each
 * exit therefore pairs Close with its own call to GameController, except Setting, which moves on
 * to the settings panel with the race still paused.
 */
#include "game/ui/PausePanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "engine/ui/UITween.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/GameController.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/PanelLayout.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

// Four levels make a chapter, and the level number does not restart with it: level 4 gives
// "Chapter 1-Level 4", level 5 gives (5 - 1) / 4 + 1 = 2, so "Chapter 2-Level 5". Levels count
// from 1.
std::string PausePanel::LevelLine(int level) {
    return "Chapter " + std::to_string((level - 1) / 4 + 1) + "-Level " + std::to_string(level);
}

void PausePanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1300, 700}, "PAUSED");
    engine::GameObject* c = card->gameObject();
    levelText = ui.MakeLabel(c, "Level", "", 40, ui.theme().gold);
    levelText->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 140}, {900, 60});
    // The two rows sit 330 and 190 above the card's foot. With buttons 96 high, that leaves 44
    // between them.
    PanelLayout::ButtonRow(ui, c, {{"RESUME", [this] { Resume(); }}, {"RETRY", [this] { Retry(); }}}, 330,
                           380);
    PanelLayout::ButtonRow(ui, c,
                           {{"SETTINGS", [this] { Setting(); }},
                            {"LEVELS", [this] { SelectLevel(); }},
                            {"HOME", [this] { BackHome(); }}},
                           190, 340, false);
    engine::Label* hint = ui.MakeLabel(c, "Hint", "Esc resumes  -  R retries", 28, ui.theme().textDim);
    hint->SetBold(false);
    hint->rectTransform()->PlaceAt({0.5f, 1.0f}, {0, -50}, {900, 50});
}

void PausePanel::SetUp() {
    // Close hands `vol` back to the sound manager, so each SetUp needs its Close before the next
    // one, or the lowered volume would be saved as the one to restore.
    if (SoundManager::Instance != nullptr) vol = SoundManager::Instance->ChangeVolumn(0.1f);
    openedFrame_ = static_cast<int>(time().frameCount);
    Show();
    GameController::Instance->Pause(true);
    if (CoinManager::Instance != nullptr) CoinManager::Instance->Show(-1);
    levelLine = LevelLine(GameController::Instance->currentLevel);
    if (levelText != nullptr) levelText->SetPlainText(levelLine);
}

void PausePanel::Update() {
    // The pause key works as a switch while this menu is the one on top; R retries.
    auto* input = scene().GetSystem<engine::Input>();
    // The panel stays active while its close tween plays. Without this test a key pressed then
    // would resume or retry a second time.
    if (input == nullptr || (ani != nullptr && ani->isClosing())) return;
    const BackButtonController* back = BackButtonController::Instance;
    // A panel opened above this one keeps the keys to itself. With no back controller the menu
    // takes them anyway.
    if (back != nullptr && back->Top() != this) return;
    // The press that opened the menu does not close it again in the same frame.
    if (static_cast<int>(time().frameCount) == openedFrame_) return;
    if (input->GetActionDown("Pause")) {
        Resume();
    } else if (input->GetActionDown("Retry")) {
        Retry();
    }
}

void PausePanel::Close() {
    Hide();
    if (SoundManager::Instance != nullptr) SoundManager::Instance->ChangeVolumn(vol);
    if (CoinManager::Instance != nullptr) CoinManager::Instance->Hide(0);
}

void PausePanel::Resume() {
    GameController::Instance->Resume(true);
    Close();
}

void PausePanel::Retry() {
    GameController::Instance->Retry();
    Close();
}

// Closing first restores the volume and hides the coins before the controller leaves the race.
void PausePanel::BackHome() {
    Close();
    GameController::Instance->Close();
}

void PausePanel::SelectLevel() {
    Close();
    GameController::Instance->ToLevelMenu();
}

void PausePanel::Setting() {
    Close();
    if (SettingPanel::Instance != nullptr) SettingPanel::Instance->SetUp(true);
}

}  // namespace game
