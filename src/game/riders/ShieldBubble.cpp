/*
 * Animates a rider's shield from two clocks, one counting since the bubble was raised and one
 * since it was released. Show restarts them, Deactive starts the fade, and Update turns the
 * running clock into a scale and an opacity that Pose writes to the sprites. When the fade ends,
 * Update calls Hide, which switches the object off.
 */
#include "game/riders/ShieldBubble.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {

// Overshoots a little before it settles, as a bubble blown up would.
float EaseOutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    // Gives 0 at t = 0 and 1 at t = 1, passing 1 in between.
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void ShieldBubble::Show() {
    gameObject()->SetActive(true);
    age_ = 0.0f;
    fadeAge_ = 0.0f;
    isFading_ = false;
    Pose(0.55f, 0.0f);
}

void ShieldBubble::Deactive() {
    // A second release must not restart a fade already running.
    if (!gameObject()->activeSelf() || isFading_) return;
    isFading_ = true;
    fadeAge_ = 0.0f;
}

void ShieldBubble::Hide() {
    isFading_ = false;
    opacity_ = 0.0f;
    gameObject()->SetActive(false);
}

void ShieldBubble::Update() {
    const float dt = time().deltaTime;
    age_ += dt;
    if (glint != nullptr) glint->SetLocalRotation(age_ * glintSpeed);
    if (isFading_) {
        fadeAge_ += dt;
        const float t = std::min(1.0f, fadeAge_ / fadeTime);
        // Halfway through the fade the scale is 1.09 and the opacity 0.25.
        Pose(1.0f + 0.18f * t, (1.0f - t) * (1.0f - t));
        if (t >= 1.0f) Hide();
        return;
    }
    const float grow = age_ < popTime ? EaseOutBack(age_ / popTime) : 1.0f;
    float alpha = std::min(1.0f, age_ / (popTime * 0.6f)) * (0.88f + 0.12f * std::sin(age_ * 5.0f));
    if (rider != nullptr && rider->isShielding && rider->shieldDuration - rider->shieldTime < warnTime) {
        alpha *= std::fmod(age_, 0.2f) < 0.1f ? 0.3f : 1.0f;
    }
    // Growth from 0 to 1 maps to scale 0.55 to 1, which joins on to the pose Show sets.
    Pose(0.55f + 0.45f * grow, alpha);
}

void ShieldBubble::Pose(float scale, float alpha) {
    opacity_ = alpha;
    transform()->SetLocalScale({scale, scale});
    if (bubble != nullptr) bubble->color = engine::Color::White().WithAlpha(alpha);
    if (glintLook != nullptr) glintLook->color = engine::Color::White().WithAlpha(alpha);
}

}  // namespace game
