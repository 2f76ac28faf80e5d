#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void ScrollRect::Awake() {
    Selectable::Awake();
    // Not a stop for the focus, and no pressed look: it only scrolls.
    SetCanFocus(false);
    SetTargetGraphic(nullptr);
    Looks quiet;
    quiet.pressedScale = 1.0f;
    SetLooks(quiet);
    rectTransform()->SetClipsChildren(true);
}

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    offset_ = {};
    velocity_ = {};
    if (content_ != nullptr) content_->SetVisualOffset({});
}

void ScrollRect::Range(Vector2& lo, Vector2& hi) const {
    lo = hi = {};
    if (content_ == nullptr) return;
    const RectF v = rectTransform()->rect();
    const RectF c = content_->rect();
    if (horizontal) hi.x = std::max(0.0f, (c.x + c.w) - (v.x + v.w));
    if (vertical) hi.y = std::max(0.0f, (c.y + c.h) - (v.y + v.h));
}

Vector2 ScrollRect::maxOffset() const {
    Vector2 lo;
    Vector2 hi;
    Range(lo, hi);
    return hi;
}

void ScrollRect::Apply(Vector2 offset) {
    const Vector2 hi = maxOffset();
    offset = {std::clamp(offset.x, 0.0f, hi.x), std::clamp(offset.y, 0.0f, hi.y)};
    if (offset == offset_) return;
    offset_ = offset;
    if (content_ != nullptr) content_->SetVisualOffset({-offset.x, -offset.y});
    if (onValueChanged) onValueChanged(normalizedPosition());
}

void ScrollRect::SetOffset(Vector2 offset) {
    velocity_ = {};
    Apply(offset);
}

Vector2 ScrollRect::normalizedPosition() const {
    const Vector2 hi = maxOffset();
    return {hi.x > 0.0f ? offset_.x / hi.x : 0.0f, hi.y > 0.0f ? offset_.y / hi.y : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    const Vector2 hi = maxOffset();
    SetOffset({hi.x * p.x, hi.y * p.y});
}

void ScrollRect::ScrollIntoView(RectTransform* target) {
    if (content_ == nullptr || target == nullptr) return;
    const RectF v = rectTransform()->rect();
    const RectF t = target->rect();
    Vector2 o = offset_;
    const float m = focusMargin;
    // Layout rectangles do not move with the scroll: the target shows at t - offset.
    if (vertical) {
        if (t.y - o.y < v.y + m || t.h > v.h - 2 * m) {
            o.y = t.y - v.y - m;
        } else if (t.y + t.h - o.y > v.y + v.h - m) {
            o.y = t.y + t.h - (v.y + v.h) + m;
        }
    }
    if (horizontal) {
        if (t.x - o.x < v.x + m || t.w > v.w - 2 * m) {
            o.x = t.x - v.x - m;
        } else if (t.x + t.w - o.x > v.x + v.w - m) {
            o.x = t.x + t.w - (v.x + v.w) + m;
        }
    }
    SetOffset(o);
}

void ScrollRect::OnBeginDrag(const UIPointerEvent& e) {
    isDragging_ = true;
    velocity_ = dragVelocity_ = {};
}

void ScrollRect::OnDrag(const UIPointerEvent& e) {
    // Pointer deltas are in drawn units; a tween's scale shrinks what a finger moves.
    const float s = std::max(rectTransform()->drawnScale(), 1e-3f);
    const Vector2 d{horizontal ? e.delta.x / s : 0.0f, vertical ? e.delta.y / s : 0.0f};
    Apply(offset_ - d);
    const float dt = time().unscaledDeltaTime;
    if (dt > 0.0f) dragVelocity_ = dragVelocity_ * 0.5f + (d * (-1.0f / dt)) * 0.5f;
}

void ScrollRect::OnEndDrag(const UIPointerEvent& e) {
    isDragging_ = false;
    velocity_ = inertia ? dragVelocity_ : Vector2{};
}

void ScrollRect::OnScroll(Vector2 wheel) {
    velocity_ = {};
    // Wheel away from the user shows what is above; a list that only goes sideways takes
    // the ordinary wheel sideways (down moves on to the right).
    Vector2 o = offset_;
    if (vertical) o.y -= wheel.y * scrollSensitivity;
    if (horizontal) o.x += (vertical || wheel.x != 0.0f ? wheel.x : -wheel.y) * scrollSensitivity;
    Apply(o);
}

void ScrollRect::Update() {
    // The content may have shrunk under the offset.
    Apply(offset_);
    if (isDragging_ || (velocity_.x == 0.0f && velocity_.y == 0.0f)) return;
    const float dt = time().unscaledDeltaTime;
    if (dt <= 0.0f) return;
    const Vector2 before = offset_;
    Apply(offset_ + velocity_ * dt);
    velocity_ *= std::pow(decelerationRate, dt);
    // An edge stops the glide on its axis.
    if (offset_.x == before.x) velocity_.x = 0.0f;
    if (offset_.y == before.y) velocity_.y = 0.0f;
    if (velocity_.SqrMagnitude() < 100.0f) velocity_ = {};
}

}  // namespace engine
