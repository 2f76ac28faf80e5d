/*
 * Routes back presses to the newest open panel, or to the root screen when none is stacked.
 * Register switches the key off and may start a delay; Update runs that delay out, reads the
 * action and calls Back. A press is dropped while canBack is false or timer is still running.
 */
#include "game/ui/BackButtonController.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "game/ui/IBack.hpp"

namespace game {

void BackButtonController::Awake() {
    Publish();
    canBack = true;
    stack_.reserve(16);
}

bool BackButtonController::Contains(const IBack* panel) const {
    return std::find(stack_.begin(), stack_.end(), panel) != stack_.end();
}

void BackButtonController::Register(IBack* panel, bool setBackManually) {
    if (panel == nullptr || Contains(panel)) return;
    stack_.push_back(panel);
    canBack = false;
    // A manual panel is not let go by a delay another panel started before it.
    setBackIn_ = setBackManually ? 0.0f : kSetBackDelay;
}

void BackButtonController::SetBack() {
    setBackIn_ = 0.0f;
    canBack = true;
}

void BackButtonController::UnRegister(IBack* panel) {
    if (!stack_.empty() && stack_.back() == panel) stack_.pop_back();
    // A delay still running is left to Update, so the key wakes on time rather than early.
    if (stack_.empty() && !canBack && setBackIn_ <= 0.0f) SetBack();
}

void BackButtonController::SetRoot(IBack* root) {
    root_ = root;
    if (stack_.empty()) SetBack();
}

void BackButtonController::Back() {
    if (stack_.empty()) return;
    IBack* top = stack_.back();
    // Popped before OnBack, because a panel such as ControlsPanel may register itself again there
    // and Register ignores one still stacked.
    stack_.pop_back();
    top->OnBack();
}

void BackButtonController::Update() {
    const float dt = time().unscaledDeltaTime;
    if (setBackIn_ > 0.0f) {
        setBackIn_ -= dt;
        if (setBackIn_ <= 0.0f) SetBack();
    }
    auto* input = scene().GetSystem<engine::Input>();
    if (input != nullptr && !back_.isValid()) back_ = input->actions().Find("Back");
    const bool isPressed = input != nullptr && input->GetActionDown(back_);
    if (canBack && timer <= 0.0f && isPressed) {
        if (!stack_.empty()) {
            Back();
        } else if (root_ != nullptr) {
            root_->OnBack();
        }
        timer = timeBetweenBack;
        return;
    }
    if (timer > 0.0f) timer -= dt;
}

}  // namespace game
