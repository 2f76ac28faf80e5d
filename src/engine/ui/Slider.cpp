/*
 * Holds a number clamped to a range and shows it as a fill amount and a handle position. Presses
 * and drags become a share of the drawn width, key moves become a step, and both end in SetValue,
 * which drops unchanged values, redraws and then notifies.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetRange(float min, float max, bool wholeNumbers) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    isWhole_ = wholeNumbers;
    // The old value is carried into the new range without a callback: 0.5 moved to 5..10 becomes
    // 5.
    const float keep = value_;
    value_ = min_ - 1.0f;  // so the clamped value counts as a change and is shown
    SetValue(keep, false);
}

void Slider::SetValue(float value, bool notify) {
    value = std::clamp(value, min_, max_);
    if (isWhole_) value = std::round(value);
    // Tested after clamping and rounding, so dragging on past an end doesn't notify again.
    if (value == value_) return;
    value_ = value;
    Show();
    if (notify && onValueChanged) onValueChanged(value_);
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), notify);
}

void Slider::Show() {
    const float t = normalizedValue();
    if (fill != nullptr) fill->SetFillAmount(t);
    if (handle != nullptr)
        handle->SetAnchors({t, 0.5f}, {t, 0.5f}).SetPivot({0.5f, 0.5f}).SetAnchoredPosition({});
}

void Slider::Start() { Show(); }

void Slider::SetFromPoint(Vector2 p) {
    const RectF r = rectTransform()->drawnRect();
    if (r.w <= 0.0f) return;
    // With the track at x 100 and 500 wide, a point at 350 gives 0.5; points outside are clamped
    // to the ends.
    SetNormalizedValue((p.x - r.x) / r.w);
}

void Slider::OnPointerDown(const UIPointerEvent& e) {
    if (!interactable()) return;
    BeginPress();
    SetFromPoint(e.position);
}

void Slider::OnPointerUp(const UIPointerEvent& e, bool isInside) { EndPress(); }

void Slider::OnBeginDrag(const UIPointerEvent& e) {
    if (interactable()) SetFromPoint(e.position);
}

void Slider::OnDrag(const UIPointerEvent& e) {
    if (interactable()) SetFromPoint(e.position);
}

bool Slider::OnMove(NavDirection direction) {
    if (direction != NavDirection::Left && direction != NavDirection::Right) return false;
    if (!interactable()) return false;
    const float by = step > 0.0f ? step : (isWhole_ ? 1.0f : (max_ - min_) * 0.1f);
    SetValue(value_ + (direction == NavDirection::Right ? by : -by));
    // True even at an end, where the value can't change, so the focus doesn't jump off the slider.
    return true;
}

}  // namespace engine
