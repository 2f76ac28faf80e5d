#pragma once

#include "engine/core/Component.hpp"

namespace engine {

class Selectable;
class UISystem;

// A panel-like root: the widgets below it (down to the next scope) take input together.
// Only the topmost open scope gets the keyboard and pad; pointer presses go to it too,
// and, when it is not modal and the press hits none of its widgets, on to the scope
// below. A panel owns one (modal); each canvas without one gets a non-modal one.
//
// The scope remembers which of its widgets had the focus, so closing a pop-up gives the
// focus back to the button that opened it.
class FocusScope : public Component {
public:
    bool isModal = true;
    // Takes no input while false (a panel playing its close tween).
    bool isInteractable = true;
    // Focused first when the scope opens, if nothing was focused in it before.
    Selectable* firstSelected = nullptr;

    bool isOpen() const { return isActiveAndEnabled() && isInteractable; }
    Selectable* lastFocused() const { return lastFocused_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UIRouter;
    friend class UISystem;
    UISystem* system_ = nullptr;
    Selectable* lastFocused_ = nullptr;
};

}  // namespace engine
