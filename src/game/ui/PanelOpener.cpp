/*
 * Maps a screen's name to the setup call that opens it. Open first turns away unknown names and
 * race-only panels outside a race, then finds the panel's published Instance and runs its setup
 * with fixed arguments. Home is the exception, going through Controller because it is not opened
 * as a panel here.
 */
#include "game/ui/PanelOpener.hpp"

#include <algorithm>

#include "game/flow/Controller.hpp"
#include "game/ui/ControlsPanel.hpp"
#include "game/ui/FinishEndlessPanel.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/LevelSelectPanel.hpp"
#include "game/ui/LoadingPanel.hpp"
#include "game/ui/MessagePanel.hpp"
#include "game/ui/OptionPanel.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/QuitPanel.hpp"
#include "game/ui/RatePanel.hpp"
#include "game/ui/SelectCountryPanel.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/UIChangeName.hpp"
#include "game/ui/UINoInternetPanel.hpp"
#include "game/ui/UISelectAvatar.hpp"

namespace game {

// Built on the first call and shared from then on, so the returned reference stays valid. A new
// screen needs its name here as well as a branch in Open, since Open rejects names missing from
// this list.
const std::vector<std::string>& PanelOpener::Names() {
    static const std::vector<std::string> kNames = {
        "Home",           "LevelSelectPanel",   "PausePanel",        "OptionPanel",
        "SettingPanel",   "ControlsPanel",      "UIChangeName",      "QuitPanel",
        "RatePanel",      "FinishEndlessPanel", "UINoInternetPanel", "SelectCountryPanel",
        "UISelectAvatar", "MessagePanel",       "LoadingPanel"};
    return kNames;
}

bool PanelOpener::IsKnown(const std::string& name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

// These two are refused unless GameUI exists and its object is active, which is what Open takes as
// a race under way. PausePanel::SetUp, for one, uses GameController directly and so counts on a
// race.
bool PanelOpener::NeedsRace(const std::string& name) { return name == "PausePanel" || name == "OptionPanel"; }

bool PanelOpener::Open(const std::string& name) {
    if (!IsKnown(name)) return false;
    if (name == "Home") {
        if (Controller::Instance == nullptr) return false;
        // Already being at home counts as success, and the home screen is not set up a second
        // time.
        if (!Controller::Instance->isHome) Controller::Instance->SetUpHome();
        return true;
    }
    if (NeedsRace(name) && (GameUI::Instance == nullptr || !GameUI::Instance->gameObject()->activeSelf()))
        return false;
    // Shared by the branches below: a null panel gives false, otherwise `how` runs on the panel in
    // its own type, so each branch can call a different setup. True means the setup was called,
    // not that the panel is already up: QuitPanel, for example, may hand itself to an ad before it
    // shows.
    const auto open = [](auto* panel, auto&& how) {
        if (panel == nullptr) return false;
        how(*panel);
        return true;
    };
    // Each Instance is a published handle; its pointer is what `open` takes.
    if (name == "LevelSelectPanel")
        return open(static_cast<LevelSelectPanel*>(LevelSelectPanel::Instance), [](auto& p) { p.SetUp(); });
    if (name == "PausePanel")
        return open(static_cast<PausePanel*>(PausePanel::Instance), [](auto& p) { p.SetUp(); });
    if (name == "OptionPanel")
        return open(static_cast<OptionPanel*>(OptionPanel::Instance), [](auto& p) { p.SetUp(); });
    // The pause menu passes true to this same call, so settings opened by name are set up
    // differently from those opened during a pause.
    if (name == "SettingPanel")
        return open(static_cast<SettingPanel*>(SettingPanel::Instance), [](auto& p) { p.SetUp(false); });
    if (name == "ControlsPanel")
        return open(static_cast<ControlsPanel*>(ControlsPanel::Instance), [](auto& p) { p.SetUp(); });
    // The second argument depends on whether Home is published at the moment of opening.
    if (name == "UIChangeName")
        return open(static_cast<UIChangeName*>(UIChangeName::Instance),
                    [](auto& p) { p.Setup(false, Home::Instance != nullptr); });
    if (name == "QuitPanel")
        return open(static_cast<QuitPanel*>(QuitPanel::Instance), [](auto& p) { p.SetUp(); });
    if (name == "RatePanel")
        return open(static_cast<RatePanel*>(RatePanel::Instance), [](auto& p) { p.SetUp(); });
    if (name == "FinishEndlessPanel")
        return open(static_cast<FinishEndlessPanel*>(FinishEndlessPanel::Instance),
                    [](auto& p) { p.SetUp("More levels are coming every week\nStay tuned"); });
    if (name == "UINoInternetPanel")
        return open(static_cast<UINoInternetPanel*>(UINoInternetPanel::Instance), [](auto& p) { p.SetUp(); });
    if (name == "SelectCountryPanel")
        return open(static_cast<SelectCountryPanel*>(SelectCountryPanel::Instance),
                    [](auto& p) { p.SetUp(); });
    if (name == "UISelectAvatar")
        return open(static_cast<UISelectAvatar*>(UISelectAvatar::Instance), [](auto& p) { p.SetUp(); });
    if (name == "MessagePanel")
        return open(static_cast<MessagePanel*>(MessagePanel::Instance),
                    [](auto& p) { p.SetUp("Coming soon", "MESSAGE", false); });
    if (name == "LoadingPanel")
        return open(static_cast<LoadingPanel*>(LoadingPanel::Instance), [](auto& p) { p.SetUp(); });
    // Reached only by a name that is in Names() but has no branch above.
    return false;
}

}  // namespace game
