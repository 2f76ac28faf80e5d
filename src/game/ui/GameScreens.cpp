/*
 * Assembles one canvas with two branches: a menu holding the home screen, and a root holding the
 * pop-up panels. Build creates the objects in drawing order, lets the screens make their own
 * widgets, runs the panel manager's Init and then hides the managed panels. The returned Built
 * points to the main parts, and showing a screen is left to the caller.
 */
#include "game/ui/GameScreens.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "game/ui/ControlsPanel.hpp"
#include "game/ui/FinishEndlessPanel.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/LevelSelectPanel.hpp"
#include "game/ui/LoadingPanel.hpp"
#include "game/ui/MenuController.hpp"
#include "game/ui/MessagePanel.hpp"
#include "game/ui/OptionPanel.hpp"
#include "game/ui/PanelManager.hpp"
#include "game/ui/PausePanel.hpp"
#include "game/ui/QuitPanel.hpp"
#include "game/ui/RatePanel.hpp"
#include "game/ui/SelectCountryPanel.hpp"
#include "game/ui/SettingPanel.hpp"
#include "game/ui/UIChangeName.hpp"
#include "game/ui/UINoInternetPanel.hpp"
#include "game/ui/UISelectAvatar.hpp"
#include "game/ui/WarmUpPanel.hpp"

namespace game {

namespace {
// Makes a child that fills the root, then adds the panel and lets it build its widgets; this order
// gives Build a full-size parent to place them in.
template <typename T>
T* AddPanel(engine::Scene& scene, engine::GameObject* root, engine::UIFactory& ui, const char* name) {
    engine::GameObject* go = scene.CreateObject(name, root);
    engine::RectTransform::Of(go)->Stretch();
    T* panel = go->AddComponent<T>();
    panel->Build(ui);
    return panel;
}
}  // namespace

GameScreens::Built GameScreens::Build(engine::Scene& scene, engine::GameObject* parent) {
    Built out;
    engine::UIFactory ui(scene);
    out.canvas = ui.MakeCanvas("Screens", kSortOrder, parent != nullptr ? &parent->transform() : nullptr);
    engine::GameObject* root = out.canvas->gameObject();

    // Created before the panel root, so that pop-ups are drawn over the home screen.
    engine::GameObject* menu = scene.CreateObject("Menu", root);
    engine::RectTransform::Of(menu)->Stretch();
    out.menu = menu->AddComponent<MenuController>();
    engine::GameObject* homeObject = scene.CreateObject("Home", menu);
    out.home = homeObject->AddComponent<Home>();
    out.home->Build(ui);
    out.menu->home = out.home;
    // Home lies outside the panel root, so its PostInit is called by hand.
    out.home->PostInit();
    homeObject->SetActive(false);

    // Later children draw on top: the message box over everything but the loading screen.
    engine::GameObject* panelRoot = scene.CreateObject("Panels", root);
    engine::RectTransform::Of(panelRoot)->Stretch();
    AddPanel<LevelSelectPanel>(scene, panelRoot, ui, "LevelSelectPanel");
    // Only the component is added here: no stretch and no Build call, unlike the panels around it.
    scene.CreateObject("WarmUpPanel", panelRoot)->AddComponent<WarmUpPanel>();
    AddPanel<PausePanel>(scene, panelRoot, ui, "PausePanel");
    AddPanel<OptionPanel>(scene, panelRoot, ui, "OptionPanel");
    AddPanel<SettingPanel>(scene, panelRoot, ui, "SettingPanel");
    AddPanel<ControlsPanel>(scene, panelRoot, ui, "ControlsPanel");
    AddPanel<UIChangeName>(scene, panelRoot, ui, "UIChangeName");
    AddPanel<RatePanel>(scene, panelRoot, ui, "RatePanel");
    AddPanel<FinishEndlessPanel>(scene, panelRoot, ui, "FinishEndlessPanel");
    AddPanel<UINoInternetPanel>(scene, panelRoot, ui, "UINoInternetPanel");
    AddPanel<SelectCountryPanel>(scene, panelRoot, ui, "SelectCountryPanel");
    AddPanel<UISelectAvatar>(scene, panelRoot, ui, "UISelectAvatar");
    AddPanel<QuitPanel>(scene, panelRoot, ui, "QuitPanel");
    // A new panel goes above this line, or it would cover the message box.
    AddPanel<MessagePanel>(scene, panelRoot, ui, "MessagePanel");
    AddPanel<LoadingPanel>(scene, panelRoot, ui, "LoadingPanel");
    out.panels = panelRoot->AddComponent<PanelManager>();
    out.panels->Init();
    // Hidden last, once the panels exist and the manager has run Init.
    for (Panel* p : out.panels->panels) p->gameObject()->SetActive(false);
    return out;
}

}  // namespace game
