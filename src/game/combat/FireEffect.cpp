#include "game/combat/FireEffect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;
}

void FireEffect::Active() {
    isUsing = true;
    gameObject()->SetActive(true);
    PlayFlash();
}

void FireEffect::Active(engine::Vector3 pos) {
    gameObject()->SetActive(true);
    transform()->SetPosition(pos);
    isUsing = true;
    PlayFlash();
    Feel(pos, kJolt);
}

void FireEffect::Active(engine::Vector3 pos, engine::Vector3 direction) {
    Active(pos);
    if (direction.x != 0.0f || direction.y != 0.0f) {
        transform()->SetRotation(std::atan2(direction.y, direction.x) * 180.0f / kPi);
    }
}

void FireEffect::PlayFlash() {
    age_ = 0.0f;
    isFlashing_ = true;
    // Every other flash is mirrored along the barrel, so rapid fire flickers instead
    // of stamping the same star.
    isMirrored_ = !isMirrored_;
    if (flash != nullptr) {
        flash->flipY = isMirrored_;
        flash->SetEnabled(true);
    }
    ShowFrame(0.0f);
    if (sparks != nullptr) {
        sparks->Stop(true);
        sparks->Play(true);
    }
}

void FireEffect::ShowFrame(float t) {
    if (flash == nullptr) return;
    // Out to full size in the first third, then a slower swell while it burns away.
    const float grow = std::min(t / 0.3f, 1.0f);
    const float scale =
        0.55f + 0.55f * (1.0f - (1.0f - grow) * (1.0f - grow)) + 0.15f * std::max(t - 0.3f, 0.0f);
    flash->transform()->SetLocalScale({scale, scale});
    flash->color = engine::Color::White().WithAlpha(1.0f - t * t);
}

void FireEffect::Update() {
    if (!isFlashing_) return;
    age_ += time().deltaTime;
    const float t = flashTime > 0.0f ? age_ / flashTime : 1.0f;
    if (t < 1.0f) {
        ShowFrame(t);
        return;
    }
    if (flash != nullptr) flash->SetEnabled(false);
    if (sparks != nullptr && sparks->isPlaying()) return;  // the last sparks still fly
    isFlashing_ = false;
    Deactive();
}

}  // namespace game
