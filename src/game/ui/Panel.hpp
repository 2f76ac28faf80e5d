#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "game/ui/IBack.hpp"

namespace engine {
class RectTransform;
class UIFactory;
class UITween;
}  // namespace engine

namespace game {

// Base of every screen and pop-up: it opens with a sound and its tween, joins the back
// stack while it is up, and closes with a sound and the reverse tween, which ends by
// deactivating it. Each panel builds its own widgets (Build) before PanelManager
// initialises it; a panel made without widgets (tests) still opens and closes.
class Panel : public engine::Component, public IBack {
public:
    // Taken at Init: the open/close tween (may be absent) and the panel's rect.
    engine::UITween* ani = nullptr;
    engine::RectTransform* _transform = nullptr;
    // When set as the panel becomes active, the back key stays inert until some code
    // calls BackButtonController::SetBack. Every Active clears it.
    bool overrideBack = false;

    // Called once by PanelManager, in the panel root's child order.
    void Init();
    // Makes the panel's widgets under its object; called before Init.
    virtual void Build(engine::UIFactory& ui) { (void)ui; }

    virtual void Show();
    virtual void Hide();
    virtual void Deactive();
    virtual void Active();
    virtual void ShowAfterAd() {}
    virtual void Close() { Hide(); }
    // Publishes the panel as its class's Instance (each panel class is also an
    // engine::Published of itself), shown or hidden. A hidden panel is never woken, so
    // OnDestroy never reaches it; the published base lets go when the panel is deleted.
    virtual void PostInit() = 0;
    void OnBack() override { Close(); }

    bool isOpen() const;

protected:
    // Without the back stack (a panel on its own in a test) the panel still works.
    void RegisterBack();
    void UnRegisterBack();
};

}  // namespace game
