/*
 * Holds an on/off state and shows it through optional objects, a knob and colours. SetIsOn stores
 * a changed state, refreshes the visuals and then notifies. A pointer flips it on a release
 * inside, a confirm already on the way down.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    Refresh();
    if (notify && onValueChanged) onValueChanged(isOn_);
}

void Toggle::Refresh() {
    if (onObject != nullptr) onObject->SetActive(isOn_);
    if (offObject != nullptr) offObject->SetActive(!isOn_);
    if (knob != nullptr) {
        // The knob rests inside the track at the end that means on or off.
        const Vector2 end{isOn_ ? 1.0f : 0.0f, 0.5f};
        // A tenth of the track's height, measured inwards from the knob's end: a height of 72
        // gives 7.2.
        const float inset = (knob->parentRect() != nullptr ? knob->parentRect()->rect().h : 0.0f) * 0.1f;
        knob->SetAnchors(end, end).SetPivot(end).SetAnchoredPosition({isOn_ ? -inset : inset, 0.0f});
    }
    if (hasStateColors && targetGraphic() != nullptr) targetGraphic()->SetColor(isOn_ ? onColor : offColor);
}

void Toggle::Start() { Refresh(); }

void Toggle::OnPointerDown(const UIPointerEvent& e) { BeginPress(); }

void Toggle::OnPointerUp(const UIPointerEvent& e, bool isInside) {
    // Ends the press even when the release is outside or the widget was disabled meanwhile.
    EndPress();
    if (isInside && interactable()) Flip();
}

void Toggle::OnSubmitDown() {
    if (!interactable()) return;
    BeginPress();
    Flip();
}

void Toggle::OnSubmitUp() { EndPress(); }

}  // namespace engine
