/*
 * Asks whether to leave the game, telling the player how long they have played. SetUp writes the
 * message and lets an advert go first when MasterControl exists; ShowAfterAd is the step that
 * shows the panel. Showing and closing switch Home's quit state on and off as a pair.
 */
#include "game/ui/QuitPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/app/MasterControl.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/PanelLayout.hpp"

namespace game {

void QuitPanel::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1100, 560}, "QUIT");
    messageText = PanelLayout::TextBlock(ui, card->gameObject(), "Message", 150, 220, 40);
    PanelLayout::ButtonRow(ui, card->gameObject(),
                           {{"CANCEL", [this] { Close(); }}, {"QUIT", [this] { Quit(); }}});
}

void QuitPanel::SetUp() {
    // Whole minutes of unscaled time, rounded down: 150 seconds gives 2. Pausing the game clock
    // does not hold it back.
    const int minutes = static_cast<int>(time().unscaledTime / 60.0);
    message = "You've played for <color=#F3494A>" + std::to_string(minutes) +
              " minutes</color>Do you want to <color=#F3494A>quit</color> now?";
    if (messageText != nullptr) messageText->SetText(message);
    if (MasterControl::Instance != nullptr) {
        MasterControl::Instance->ShowInterstitialAd(this);
    } else {
        ShowAfterAd();
    }
}

void QuitPanel::ShowAfterAd() {
    Show();
    Home::SetQuitActive(true);
}

void QuitPanel::Close() {
    Panel::Close();
    Home::SetQuitActive(false);
}

void QuitPanel::Quit() {
    engine::Log::Info("leaving the game from the quit panel");
    // Quitting is requested through the input system, so without one the panel only logs.
    if (auto* input = scene().GetSystem<engine::Input>()) input->InjectQuit();
}

}  // namespace game
