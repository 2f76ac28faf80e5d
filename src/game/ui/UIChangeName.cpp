/*
 * Edits the player's name and returns to wherever the editor was opened from. Setup records the
 * caller in two flags: fromSettings makes OK and cancel reopen the settings, and isFromHome makes
 * Deactive switch the home quit state back off.
 */
#include "game/ui/UIChangeName.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/PanelLayout.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

void UIChangeName::Build(engine::UIFactory& ui) {
    engine::Image* card = PanelLayout::MakePopUp(ui, gameObject(), {1000, 520}, "YOUR NAME");
    inputField = ui.MakeInputField(card->gameObject(), "Name", "Your name", kMaxLength);
    inputField->rectTransform()->PlaceAt({0.5f, 0.0f}, {0, 170}, {700, 100});
    // Submitting the field takes the same path as pressing OK.
    inputField->onSubmit = [this](const std::string&) { OnOkBtClk(); };
    PanelLayout::ButtonRow(ui, card->gameObject(),
                           {{"OK", [this] { OnOkBtClk(); }}, {"CANCEL", [this] { OnCloseBtClk(); }}});
}

void UIChangeName::PostInit() {
    Publish();
    if (inputField != nullptr) inputField->SetText(PrefInfo::GetName());
}

void UIChangeName::Setup(bool fromSettingsPanel, bool fromHome) {
    // Reloads the saved name so that text from a cancelled edit does not reappear.
    if (inputField != nullptr) inputField->SetText(PrefInfo::GetName());
    fromSettings = fromSettingsPanel;
    isFromHome = fromHome;
    if (isFromHome) Home::SetQuitActive(true);
    Show();
}

void UIChangeName::OnOkBtClk() {
    if (inputField != nullptr) {
        // An empty name would leave the HUD's name line blank: keep the one there is.
        const std::string& typed = inputField->text();
        // A name of spaces alone is refused too, while one like " Al" is saved with its space.
        if (typed.find_first_not_of(' ') != std::string::npos) PrefInfo::SetName(typed);
    }
    if (Home::Instance != nullptr) Home::Instance->SetPlayerName();
    Close();
    if (fromSettings && SettingPanel::Instance != nullptr) {
        fromSettings = false;
        // Passes the panel its own fromPause, which it kept while closing, so the pause menu can
        // still follow.
        SettingPanel::Instance->SetUp(SettingPanel::Instance->fromPause);
    }
}

void UIChangeName::OnCloseBtClk() {
    Close();
    if (fromSettings) {
        fromSettings = false;
        if (SettingPanel::Instance != nullptr)
            SettingPanel::Instance->SetUp(SettingPanel::Instance->fromPause);
    }
}

void UIChangeName::Deactive() {
    Panel::Deactive();
    if (isFromHome) {
        Home::SetQuitActive(false);
        // Cleared so that a later opening from elsewhere leaves the quit state alone.
        isFromHome = false;
    }
}

}  // namespace game
