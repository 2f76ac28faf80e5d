/*
 * Keeps the pointers pressing the button in a small unordered array and turns changes to it into
 * callbacks. Pointer events, the confirm key and reported holds go through HoldBegin and HoldEnd,
 * which fire onPress and onRelease only if Add or Remove really changed the array. Update advances
 * the hold time while a holder is left.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/Scene.hpp"

namespace engine {

bool Button::isHeldBy(int pointerId) const {
    for (int i = 0; i < holdCount_; ++i) {
        if (holders_[static_cast<size_t>(i)] == pointerId) return true;
    }
    return false;
}

// Refuses a pointer that already holds or finds the array full. Only the first holder restarts the
// hold time, so a second finger does not reset it.
bool Button::Add(int pointerId) {
    if (isHeldBy(pointerId) || holdCount_ == kMaxHolders) return false;
    holders_[static_cast<size_t>(holdCount_++)] = pointerId;
    if (holdCount_ == 1) heldTime_ = 0.0f;
    BeginPress();
    return true;
}

bool Button::Remove(int pointerId) {
    for (int i = 0; i < holdCount_; ++i) {
        if (holders_[static_cast<size_t>(i)] != pointerId) continue;
        // The last holder fills the gap, so order is not kept: removing 5 from 5, 7, 9 leaves 9,
        // 7.
        holders_[static_cast<size_t>(i)] = holders_[static_cast<size_t>(--holdCount_)];
        if (holdCount_ == 0) heldTime_ = 0.0f;
        EndPress();
        return true;
    }
    return false;
}

void Button::HoldBegin(int pointerId) {
    if (!interactable() || !Add(pointerId)) return;
    if (onPress) onPress(pointerId);
}

void Button::HoldEnd(int pointerId) {
    if (!Remove(pointerId)) return;
    if (onRelease) onRelease(pointerId);
}

void Button::OnPointerDown(const UIPointerEvent& e) {
    if (mode == Mode::Hold) return;  // the router reports holds itself
    HoldBegin(e.pointerId);
}

void Button::OnPointerUp(const UIPointerEvent& e, bool isInside) {
    if (mode == Mode::Hold) return;
    // Read before HoldEnd forgets the pointer; a release without an accepted press is no click.
    const bool wasHeld = isHeldBy(e.pointerId);
    HoldEnd(e.pointerId);
    if (wasHeld && isInside && interactable() && onClick) onClick();
}

void Button::OnSubmitDown() {
    if (!interactable()) return;
    HoldBegin(UIPointerEvent::kSubmitPointerId);
    // Menus answer the key at once; the release only ends the pressed look.
    if (mode == Mode::Click && onClick) onClick();
}

void Button::OnSubmitUp() { HoldEnd(UIPointerEvent::kSubmitPointerId); }

void Button::Update() {
    if (holdCount_ == 0) return;
    const float dt = time().unscaledDeltaTime;
    heldTime_ += dt;
    if (onHold) onHold(dt);
}

void Button::OnDisable() {
    // Whatever was held is let go, so a touch control never stays pressed behind a hidden
    // HUD.
    while (holdCount_ > 0) {
        // Read before Remove drops it from the array.
        const int id = holders_[static_cast<size_t>(holdCount_ - 1)];
        Remove(id);
        if (onRelease) onRelease(id);
    }
    Selectable::OnDisable();
}

}  // namespace engine
