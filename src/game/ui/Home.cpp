/*
 * Builds the home screen's widgets once and fills them with the player's progress on demand. Build
 * creates the labels with empty text, and SetUp later reads the saved profile and writes levels,
 * stars, coins and name into them. The buttons only forward to other panels through their Instance
 * pointers and do nothing when such a panel does not exist. Active registers this screen with the
 * back button controller and OnDisable takes it off again, while isQuitActive decides whether a
 * back press may open the quit panel.
 */
#include "game/ui/Home.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/flow/BackGroundManager.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/CoinManager.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/ui/BackButtonController.hpp"
#include "game/ui/LevelSelectPanel.hpp"
#include "game/ui/MessagePanel.hpp"
#include "game/ui/QuitPanel.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/UIChangeName.hpp"

namespace game {

// Nothing in this class lowers the flag by itself, so whatever closes a pop-up has to call this
// with false, or back presses stay ignored.
void Home::SetQuitActive(bool on) {
    if (Instance != nullptr) Instance->isQuitActive = on;
}

void Home::Build(engine::UIFactory& ui) {
    engine::GameObject* root = gameObject();
    engine::RectTransform::Of(root)->Stretch();
    engine::FocusScope* scope = ui.MakeScope(root, true);
    root->AddComponent<engine::Canvas>();
    const engine::UITheme& t = ui.theme();
    engine::Label* title = ui.MakeLabel(root, "Title", "GEARSTORM", 170, t.accent);
    title->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 60}, {1400, 200});
    engine::Label* tag = ui.MakeLabel(root, "Tagline", "ride - fight - win", 44);
    tag->SetBold(false);
    tag->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 250}, {900, 60});

    engine::Image* card = ui.MakePanel(root, "Card");
    // Card and buttons are both offset from the top centre, the card 380 to the left and the
    // buttons 360 to the right, which makes two columns.
    card->rectTransform()->PlaceAt({0.5f, 0.0f}, {-380, 380}, {640, 520});
    engine::GameObject* c = card->gameObject();
    challengeLevelText = ui.MakeLabel(c, "Level", "", 64);
    challengeLevelText->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 40}, {580, 90});
    challengeStarText = ui.MakeLabel(c, "Stars", "", 50);
    challengeStarText->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 140}, {580, 70});
    coinText = ui.MakeLabel(c, "Coins", "", 40, t.gold);
    coinText->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 220}, {580, 60});
    playerName = ui.MakeLabel(c, "PlayerName", "", 44);
    playerName->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 300}, {580, 70});
    playerName->SetAutoSize(24);
    engine::Button* rename = ui.MakeButton(
        c, "Rename", "RENAME", [this] { OpenNamePanel(); }, t.primary);
    rename->rectTransform()->PlaceAt({0.5f, 1.0f}, {0, -40}, {300, 90});

    playButton = ui.MakeButton(root, "Play", "PLAY", [this] { PlayChallenge(); });
    playButton->rectTransform()->PlaceAt({0.5f, 0.0f}, {360, 400}, {480, 140});
    // Menu focus starts on PLAY, so a confirm press works without moving first.
    scope->firstSelected = playButton;
    engine::Button* settings = ui.MakeButton(
        root, "Settings", "SETTINGS", [this] { OpenSettings(); }, t.primary);
    settings->rectTransform()->PlaceAt({0.5f, 0.0f}, {360, 590}, {480, 100});
    engine::Button* quit = ui.MakeButton(
        root, "Quit", "QUIT", [this] { OpenQuit(); }, t.primary);
    quit->rectTransform()->PlaceAt({0.5f, 0.0f}, {360, 730}, {480, 100});
    engine::Label* hint =
        ui.MakeLabel(root, "Hint", "Arrows choose  -  Enter selects  -  Esc quits", 28, t.textDim);
    hint->SetBold(false);
    hint->rectTransform()->PlaceAt({0.5f, 1.0f}, {0, -30}, {1400, 50});
}

// Can run again whenever the profile has changed, and before Build too: each label is tested, and
// the two lines are kept in any case.
void Home::SetUp() {
    // Without a controller the total is 0, so the loop below is skipped and the lines end in "/0".
    const int total =
        GameController::Instance != nullptr ? GameController::Instance->levelManager->GetTotalLevel(0) : 0;
    levelLine = "LEVEL <color=#31c4f3>" + std::to_string(PrefInfo::GetTotalUnlockedLevel()) + "</color>/" +
                std::to_string(total);
    // Levels count from 1. An empty record, or one that does not start with a digit, adds nothing.
    int stars = 0;
    for (int level = 1; level <= total; ++level) {
        const std::string stats = PrefInfo::GetLevelStats(level);
        // The first character of a level's record is its best star count.
        if (!stats.empty() && stats[0] >= '0' && stats[0] <= '9') stars += stats[0] - '0';
    }
    // Each level has three stars to win: with 20 levels and two records starting with 3 and 2, the
    // line reads 5/60.
    starLine = "<color=#ecc507>" + std::to_string(stars) + "</color>/" + std::to_string(3 * total);
    // SetText reads the colour tags in the line; the coin line below has none and is set as plain
    // text.
    if (challengeLevelText != nullptr) challengeLevelText->SetText(levelLine);
    if (challengeStarText != nullptr) challengeStarText->SetText("STARS " + starLine);
    if (coinText != nullptr) coinText->SetPlainText("COINS " + std::to_string(PrefInfo::GetCoin()));
    if (BackGroundManager::Instance != nullptr) BackGroundManager::Instance->Clear();
    if (CoinManager::Instance != nullptr) CoinManager::Instance->Show(0);
    SetPlayerName();
    // Used without a null test, unlike the objects above, so the settings store must exist before
    // the home screen is set up.
    engine::SettingsStore::Instance->SetInt("Tutorial", 1);
}

void Home::SetPlayerName() {
    // The player's own text: shown as typed, tags and all.
    if (playerName != nullptr) playerName->SetPlainText(PrefInfo::GetName());
}

void Home::PlayChallenge() {
    if (LevelSelectPanel::Instance != nullptr) LevelSelectPanel::Instance->SetUp();
}

void Home::PlayRank() {
    if (MessagePanel::Instance != nullptr) MessagePanel::Instance->SetUp("Coming soon", "MESSAGE", false);
}

void Home::OpenNamePanel() {
    if (UIChangeName::Instance != nullptr) UIChangeName::Instance->Setup(false, true);
}

void Home::OpenSettings() {
    if (SettingPanel::Instance != nullptr) SettingPanel::Instance->SetUp(false);
}

void Home::OpenQuit() {
    // Raised before the panel opens, so a further back press returns early in OnBack and does not
    // open it again.
    isQuitActive = true;
    if (QuitPanel::Instance != nullptr) QuitPanel::Instance->SetUp();
}

void Home::Hide() { Deactive(); }

void Home::Active() {
    gameObject()->SetActive(true);
    if (BackButtonController::Instance != nullptr) BackButtonController::Instance->SetRoot(this);
}

void Home::Deactive() { gameObject()->SetActive(false); }

// Runs however the object gets disabled, so Hide and Deactive need no unregistering of their own.
void Home::OnDisable() {
    if (BackButtonController::Instance != nullptr) BackButtonController::Instance->ClearRoot(this);
}

void Home::OnBack() {
    if (isQuitActive) return;
    OpenQuit();
}

}  // namespace game
