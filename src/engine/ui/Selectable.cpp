/*
 * Keeps a widget's interactable, focused and pressed state and turns it into a scale, a tint and
 * an outline. The setters and press methods store a change and call RefreshLooks, which works the
 * looks out afresh from the current state. Awake finds the rect and the UI system; OnEnable and
 * OnDisable then register and unregister the widget there.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (on == isInteractable_) return;
    isInteractable_ = on;
    RefreshLooks();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (graphic == target_) return;
    // The old graphic gets back a white tint and the -1 width that RefreshLooks uses for no ring,
    // or it would keep this widget's last look.
    if (target_ != nullptr) {
        target_->SetTint(Color::White());
        if (auto* image = dynamic_cast<Image*>(target_)) image->SetFocusOutline(-1.0f, Color::White());
    }
    target_ = graphic;
    RefreshLooks();
}

void Selectable::SetLooks(const Looks& looks) {
    looks_ = looks;
    RefreshLooks();
}

FocusScope* Selectable::scope() const { return rect_ != nullptr ? rect_->scope() : nullptr; }

void Selectable::Awake() {
    rect_ = RectTransform::Of(gameObject());
    system_ = scene().GetSystem<UISystem>();
    if (target_ == nullptr) target_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (system_ != nullptr) system_->Register(this);
    RefreshLooks();
}

void Selectable::OnDisable() {
    if (system_ != nullptr) system_->Unregister(this);
    // A press may still be held here. Its later EndPress finds zero and returns, so the count
    // can't go negative.
    pressCount_ = 0;
    isFocused_ = false;
    RefreshLooks();
}

void Selectable::OnDestroy() { target_ = nullptr; }

void Selectable::BeginPress() {
    // Counts overlapping presses: with a pointer and a confirm key both down, the first release
    // leaves 1 and the pressed look stays.
    ++pressCount_;
    if (pressCount_ == 1) RefreshLooks();
}

void Selectable::EndPress() {
    if (pressCount_ == 0) return;
    --pressCount_;
    if (pressCount_ == 0) RefreshLooks();
}

void Selectable::SetFocused(bool on) {
    if (on == isFocused_) return;
    isFocused_ = on;
    RefreshLooks();
    if (on) {
        OnFocus();
    } else {
        OnBlur();
    }
}

void Selectable::RefreshLooks() {
    const bool isPressedLook = pressCount_ > 0 && isInteractable_;
    if (rect_ != nullptr) rect_->SetScale(isPressedLook ? looks_.pressedScale : 1.0f);
    if (target_ == nullptr || target_->isDestroyed()) return;
    // Disabled wins over pressed, and pressed over focused. The ring below is separate, so a
    // focused widget keeps it while pressed.
    Color tint = looks_.normal;
    if (!isInteractable_) {
        tint = looks_.disabled;
    } else if (isPressedLook) {
        tint = looks_.pressed;
    } else if (isFocused_) {
        tint = looks_.focused;
    }
    target_->SetTint(tint);
    if (auto* image = dynamic_cast<Image*>(target_)) {
        const bool isRing = looks_.isFocusOutline && isFocused_ && isInteractable_;
        image->SetFocusOutline(isRing ? looks_.focusOutlineWidth : -1.0f, looks_.focusOutline);
    }
}

}  // namespace engine
