/*
 * Decides what comes up after launch and moves between home and a level. DelaySetUp picks the
 * level asked for, the home screen or the tutorial, then opens a requested screen on top.
 * PlayChallenge counts levels from zero, one below the numbers GameController uses, so -1 stands
 * for the tutorial, which is level 0 there.
 */
#include "game/flow/Controller.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/GameController.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/Equipment.hpp"
#include "game/ui/FinishEndlessPanel.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/MenuController.hpp"
#include "game/ui/PanelOpener.hpp"

namespace game {

void Controller::Awake() {
    Publish();
    StartSequence(DelaySetUp());
}

engine::Sequence Controller::DelaySetUp() {
    // One frame, so every manager has published its Instance.
    co_await engine::NextFrame();
    if (startLevel >= 0) {
        // The launcher asked for one level (--level N): start it with no menu first.
        PlayChallenge(startLevel - 1);
    } else if (!startPanel.empty() || engine::SettingsStore::Instance->GetInt("Tutorial", 0) != 0) {
        // A screen asked for on the command line opens over home, tutorial or not.
        SetUpHome();
    } else {
        PlayChallenge(-1);
    }
    if (startPanel.empty()) co_return;
    // A race's menus wait until the race can be paused (its countdown is over).
    if (PanelOpener::NeedsRace(startPanel))
        co_await engine::WaitWhile([] { return GameUI::Instance != nullptr && !GameUI::Instance->canBack; });
    if (!PanelOpener::Open(startPanel))
        engine::Log::Warning("the screen " + startPanel + " could not be opened");
}

void Controller::PlayChallenge(int level) {
    // With 20 levels, index 19 is the last that starts; 20 leads to the closing message and home.
    if (level < GameController::Instance->levelManager->GetTotalLevel(0)) {
        isHome = false;
        PrepareLevel(false, level);
        if (MenuController::Instance != nullptr && MenuController::Instance->home != nullptr)
            MenuController::Instance->home->Hide();
    } else {
        if (FinishEndlessPanel::Instance != nullptr) {
            FinishEndlessPanel::Instance->SetUp("More levels are coming every week\nStay tuned");
        }
        SetUpHome();
    }
}

void Controller::PrepareLevel(bool, int level) {
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySFX(SFX::openGame, 0.6f, 0.0f);
        SoundManager::Instance->StopMusic();
    }
    GameController::Instance->SetUp(level + 1, false, true);
}

void Controller::SetUpHome() {
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->ChangeMusic(isPlayEventThemeMusic ? SFX::eventMenuTheme : SFX::theme, 0.6f,
                                            true, false);
    }
    isHome = true;
    ++homeCount;
    if (MenuController::Instance != nullptr) MenuController::Instance->SetUp();
    engine::Log::Info("the home screen is up");
    // Reaching home sets the flag DelaySetUp reads, so the next plain launch opens home instead of
    // the tutorial.
    engine::SettingsStore::Instance->SetInt("Tutorial", 1);
}

// Searches the slot's own group first and the special sets after it, so a normal piece wins over a
// set piece with the same id. The result points into the shared catalogue, or is nullptr when
// neither has the id.
const Equipment* Controller::GetEquipment(EquipmentType type, int id) const {
    if (data != nullptr && static_cast<size_t>(type) < data->size()) {
        for (const Equipment& e : (*data)[static_cast<size_t>(type)].list) {
            if (e.id == id) return &e;
        }
    }
    if (setData != nullptr) {
        for (const SetDataGroup& set : *setData) {
            // A set keeps its pieces in slot order, so the type is the index.
            const Equipment& e = set.list[static_cast<size_t>(type)];
            if (e.id == id && e.type == type) return &e;
        }
    }
    return nullptr;
}

}  // namespace game
