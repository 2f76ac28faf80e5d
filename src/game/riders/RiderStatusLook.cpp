/*
 * Eases one weight per status towards 0 or 1 each frame from the rider's status counts, then
 * multiplies the blended tint into the rider's sprites. The sprites and their own colours are
 * captured together, index for index, on the first update that finds any. Each paint starts from
 * those stored colours, so tints never build up from frame to frame.
 */
#include "game/riders/RiderStatusLook.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {

// Moves linearly and clamps at 0 and 1: with easeIn 0.15, a 0.03 s frame adds 0.2, so a full rise
// takes five frames.
float Toward(float value, bool on, float dt, float easeIn, float easeOut) {
    return on ? std::min(1.0f, value + dt / easeIn) : std::max(0.0f, value - dt / easeOut);
}

// 1 where the tint shows none of `tint`, `tint` where it shows all of it.
engine::Color Mix(engine::Color tint, float amount) {
    return engine::Color::Lerp(engine::Color::White(), tint.WithAlpha(1.0f), amount);
}

}  // namespace

void RiderStatusLook::Capture() {
    // Capturing again while tinted would store the tint as the base colour.
    if (!looks_.empty() || rider == nullptr) return;
    for (engine::SpriteRenderer* look : rider->parts.looks) {
        if (look != nullptr) looks_.push_back(look);
    }
    if (rider->bikeSR != nullptr) looks_.push_back(rider->bikeSR);
    for (engine::SpriteRenderer* look : looks_) base_.push_back(look->color);
}

void RiderStatusLook::Reset() {
    poison_ = frost_ = scorch_ = 0.0f;
    if (isTinted_) Paint();
}

void RiderStatusLook::LateUpdate() {
    if (rider == nullptr) return;
    Capture();
    const float dt = time().deltaTime;
    clock_ += dt;
    poison_ = Toward(poison_, rider->toxicCount > 0, dt, easeIn, easeOut);
    frost_ = Toward(frost_, rider->freezeCount > 0, dt, easeIn, easeOut);
    scorch_ = Toward(scorch_, rider->burnCount > 0, dt, easeIn, easeOut);
    // isTinted_ lets one more paint run once the weights reach zero; it multiplies by white,
    // restoring the base colours.
    if (poison_ > 0.0f || frost_ > 0.0f || scorch_ > 0.0f || isTinted_) Paint();
}

void RiderStatusLook::Paint() {
    // The poison throbs, the fire flickers; the frost holds still.
    const float throb = 0.7f + 0.15f * std::sin(clock_ * 7.0f);
    // The product of sines stays within -1..1, so flicker keeps between 0.2 and 0.5.
    const float flicker = 0.35f + 0.15f * std::sin(clock_ * 23.0f) * std::sin(clock_ * 9.0f);
    const engine::Color tint = Mix(rider->poisonColor, poison_ * throb) * Mix(frostColor, frost_ * 0.85f) *
                               Mix(scorchColor, scorch_ * flicker);
    for (size_t i = 0; i < looks_.size(); ++i) looks_[i]->color = base_[i] * tint;
    isTinted_ = poison_ > 0.0f || frost_ > 0.0f || scorch_ > 0.0f;
}

}  // namespace game
