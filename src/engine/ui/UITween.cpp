/*
 * Moves a panel between its hidden and resting poses. PlayOpen and PlayClose set the phase,
 * restart the clock and apply the first pose; Update then advances until the duration is over,
 * goes idle and runs the callback. Stop and OnDisable cut this short, restoring the resting pose
 * and dropping the callback.
 */
#include "engine/ui/UITween.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

float EaseOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float EaseInCubic(float t) { return t * t * t; }

// A touch past 1 before settling: pop-ups land with a little bounce.
float EaseOutBack(float t) {
    // The curve still starts at 0 and ends at 1; in between it peaks near 1.1 at about t = 0.58.
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void UITween::SetInteractable(bool on) {
    if (auto* scope = GetComponent<FocusScope>()) scope->isInteractable = on;
}

void UITween::Apply(float shown, const Style& style) {
    RectTransform* rt = RectTransform::Of(gameObject());
    // With a hidden scale of 0.85, half shown gives 0.925.
    rt->SetScale(style.isScale ? style.hiddenScale + (1.0f - style.hiddenScale) * shown : 1.0f);
    rt->SetAlpha(style.isFade ? std::clamp(shown, 0.0f, 1.0f) : 1.0f);
    rt->SetVisualOffset(style.slide * (1.0f - std::clamp(shown, 0.0f, 1.0f)));
}

void UITween::PlayOpen(std::function<void()> done) {
    phase_ = Phase::Opening;
    elapsed_ = 0.0f;
    done_ = std::move(done);
    SetInteractable(true);
    Apply(0.0f, openStyle);
}

void UITween::PlayClose(std::function<void()> done) {
    phase_ = Phase::Closing;
    elapsed_ = 0.0f;
    done_ = std::move(done);
    SetInteractable(false);
    Apply(1.0f, closeStyle);
}

void UITween::Stop() {
    phase_ = Phase::Idle;
    done_ = {};
    SetInteractable(true);
    Apply(1.0f, openStyle);
}

void UITween::Update() {
    if (phase_ == Phase::Idle) return;
    const Style& style = phase_ == Phase::Opening ? openStyle : closeStyle;
    elapsed_ += time().unscaledDeltaTime;
    // A duration of zero or less finishes on the first update.
    const float t = style.duration > 0.0f ? std::min(1.0f, elapsed_ / style.duration) : 1.0f;
    if (phase_ == Phase::Opening) {
        RectTransform* rt = RectTransform::Of(gameObject());
        Apply(EaseOutCubic(t), style);
        // Replaces the scale Apply has just set, so only the scale overshoots while fade and slide
        // keep the smooth curve.
        if (style.isScale) rt->SetScale(style.hiddenScale + (1.0f - style.hiddenScale) * EaseOutBack(t));
    } else {
        Apply(1.0f - EaseInCubic(t), style);
    }
    if (t < 1.0f) return;
    const bool wasOpening = phase_ == Phase::Opening;
    // Phase and callback are cleared before the call, so a callback that starts another tween does
    // not have it wiped.
    phase_ = Phase::Idle;
    if (wasOpening) Apply(1.0f, style);
    // The callback may deactivate or destroy this object; nothing here runs after it.
    std::function<void()> done = std::move(done_);
    done_ = {};
    if (done) done();
}

void UITween::OnDisable() {
    // However it ended, the panel is back at rest for the next time it shows.
    phase_ = Phase::Idle;
    done_ = {};
    SetInteractable(true);
    Apply(1.0f, openStyle);
}

}  // namespace engine
