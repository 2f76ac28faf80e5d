#include "game/ui/TouchControls.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"

namespace game {

void TouchControls::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (input_ == nullptr) return;
    for (int i = 0; i < kCount; ++i) {
        sources_[static_cast<size_t>(i)] = input_->actions().DefineVirtual(kSources[i]);
        engine::Button* b = buttons[static_cast<size_t>(i)];
        if (b == nullptr) continue;
        // Each finger is its own press; the source is held while any finger is on.
        b->onPress = [this, i, b](int) { Hold(i, b->isHeld()); };
        b->onRelease = [this, i, b](int) { Hold(i, b->isHeld()); };
    }
}

void TouchControls::Hold(int control, bool held) {
    if (input_ == nullptr) return;
    input_->actions().SetVirtual(sources_[static_cast<size_t>(control)], held);
}

void TouchControls::ReleaseAll() {
    if (input_ == nullptr) return;
    for (int i = 0; i < kCount; ++i) input_->actions().SetVirtual(sources_[static_cast<size_t>(i)], false);
}

bool TouchControls::isShown() const { return panel != nullptr && panel->activeInHierarchy(); }

void TouchControls::SetFireShown(int slot, bool shown) {
    if (slot < 0 || slot > 1) return;
    const int control = Fire1 + slot;
    engine::Button* b = buttons[static_cast<size_t>(control)];
    if (b != nullptr && b->gameObject()->activeSelf() != shown) b->gameObject()->SetActive(shown);
}

void TouchControls::SetCovered(bool covered) {
    if (covered == isCovered_) return;
    isCovered_ = covered;
    // At once: a covering panel must not leave a control held for another frame.
    Refresh();
}

void TouchControls::SetTaught(int index) {
    taught_ = index;
    Refresh();
}

void TouchControls::Update() {
    if (input_ == nullptr) return;
    for (int i = 0; i < input_->pointerCount() && !isTouched_; ++i) {
        if (input_->GetPointer(i).pressedThisFrame) isTouched_ = true;
    }
    // A press before the race counts too: a player who tapped PLAY rides by touch.
    if (input_->lastUsedDevice() == engine::InputDevice::Pointer) isTouched_ = true;
    Refresh();
}

void TouchControls::Refresh() {
    if (input_ == nullptr || panel == nullptr) return;
    const bool wanted =
        !isCovered_ &&
        (taught_ >= 0 || (isTouched_ && input_->lastUsedDevice() != engine::InputDevice::Gamepad));
    if (panel->activeSelf() == wanted) return;
    // Hidden, the buttons let go of what they held (see Button::OnDisable).
    panel->SetActive(wanted);
    if (!wanted) ReleaseAll();
}

}  // namespace game
