#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "engine/input/ActionId.hpp"

namespace game {

class IBack;

// The back-key stack: every open panel that the back key can close, the newest on top.
// It alone reads the "Back" action (Escape, a phone's back key, the pad's Back). A press
// pops the top entry and calls its OnBack. Under the stack sits the screen itself (the
// home screen, the race): with nothing stacked a press goes to that root, which stays.
//
// Opening a panel makes the back key inert for a second ("SetBack"), so a press meant
// for the screen below does not close the pop-up that just opened over it; a panel
// opened in set-back-manually mode keeps it inert until its own code calls SetBack.
// Two presses closer than timeBetweenBack count once. Both waits run in real time,
// because the pause panel stops the game's clock. When the last panel leaves the stack
// the back key wakes up, so a notice that held it switched off cannot leave it so.
class BackButtonController : public engine::Component, public engine::Published<BackButtonController> {
public:
    static constexpr float kSetBackDelay = 1.0f;

    bool canBack = true;
    float timeBetweenBack = 0.5f;
    float timer = 0.0f;

    void Awake() override;
    void Update() override;

    void Register(IBack* panel, bool setBackManually);
    void UnRegister(IBack* panel);
    void SetBack();
    void Back();

    // The screen under the stack; null for none. Only the root that is set may clear it.
    // A new screen with nothing stacked over it has a live back key, whatever the last
    // screen left it as (a race ends with it switched off).
    void SetRoot(IBack* root);
    void ClearRoot(IBack* root) {
        if (root_ == root) root_ = nullptr;
    }
    IBack* root() const { return root_; }

    const std::vector<IBack*>& stack() const { return stack_; }
    bool Contains(const IBack* panel) const;
    IBack* Top() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The delayed "SetBack" is still to come.
    bool isSetBackPending() const { return setBackIn_ > 0.0f; }

private:
    std::vector<IBack*> stack_;
    IBack* root_ = nullptr;
    float setBackIn_ = 0.0f;
    engine::ActionId back_;
};

}  // namespace game
