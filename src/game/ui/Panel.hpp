#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

// Base of every screen and pop-up. The open/close animations and the back-key stack
// arrive with the panel framework; until then a panel simply shows and hides.
class Panel : public engine::Component {
public:
    bool overrideBack = false;

    void Init() { PostInit(); }
    virtual void Show() { Active(); }
    virtual void Hide() { Deactive(); }
    virtual void Deactive() { gameObject()->SetActive(false); }
    virtual void Active() {
        gameObject()->SetActive(true);
        overrideBack = false;
    }
    virtual void ShowAfterAd() {}
    virtual void Close() { Hide(); }
    // Publishes the panel as its class's Instance (each panel class is also an
    // engine::Published of itself), shown or hidden. A hidden panel is never woken, so
    // OnDestroy never reaches it; the published base lets go when the panel is deleted.
    virtual void PostInit() = 0;
    virtual void OnBack() { Close(); }
};

}  // namespace game
