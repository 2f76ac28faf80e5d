#include "game/combat/ComboEffect.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/TextRenderer.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

namespace {
// Where a label sits over its rider's bike, in the bike's units.
constexpr float kNumberHeight = 0.8f;
constexpr float kTextHeight = 1.5f;
}  // namespace

void ComboEffect::Attach(engine::Transform* parent, BikeControllerAbstract* rider, float height,
                         engine::Color color) {
    if (_transform == nullptr) _transform = transform();
    bike = rider;
    _transform->SetParent(parent);
    gameObject()->SetActive(true);
    isUsing = true;
    // Up and to one side, never straight above. Where a label sits is only seen, so it
    // is drawn from the cosmetic generator and leaves the race's draws alone.
    const engine::Vector2 d = CosmeticRand().insideUnitCircle();
    const float x = d.x > 0.0f ? std::clamp(d.x, 0.5f, 0.8f) : std::clamp(d.x, -0.8f, -0.5f);
    const float y = std::clamp(std::max(d.y, 0.0f), 0.4f, 0.8f);
    _transform->SetLocalPosition({x, height + y, 0.0f});
    _transform->SetRotation(0.0f);
    color_ = color;
    timer = 0.5f;
    age_ = 0.0f;
    ShowFrame();
}

void ComboEffect::Active(engine::Transform* parent, int damage, engine::Color color,
                         BikeControllerAbstract* rider) {
    if (parent == nullptr) return;
    Attach(parent, rider, kNumberHeight, color);
    if (text == nullptr) return;
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, std::max(1, damage));
    text->text.assign(digits, ec == std::errc() ? end : digits);
}

void ComboEffect::Active(engine::Transform* parent, const std::string& label, engine::Color color,
                         BikeControllerAbstract* rider) {
    if (parent == nullptr) return;
    Attach(parent, rider, kTextHeight, color);
    if (text != nullptr) text->text = label;
}

void ComboEffect::Deactive() {
    EffectAbstract::Deactive();
    if (_transform != nullptr && manager != nullptr) _transform->SetParent(manager->transform());
}

void ComboEffect::ShowFrame() {
    if (text == nullptr) return;
    const float t = lifetime > 0.0f ? std::min(age_ / lifetime, 1.0f) : 1.0f;
    // A quick pop past full size and back, then steady.
    float pop = 1.0f;
    if (t < 0.12f) {
        pop = 0.5f + 0.75f * (t / 0.12f);
    } else if (t < 0.25f) {
        pop = 1.25f - 0.25f * ((t - 0.12f) / 0.13f);
    }
    text->style.size = textSize * pop;
    // Drifts up fast at first and settles; fades over the last third.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    text->offset = {0.0f, rise * eased};
    const float fade = t < 0.65f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.65f) / 0.35f);
    text->style.color = color_.WithAlpha(color_.a * fade);
    text->style.outlineColor.a = fade;
    text->style.shadowColor.a = 0.6f * fade;
}

void ComboEffect::Update() {
    const float dt = time().deltaTime;
    if (bike != nullptr && bike->isDead) {
        if (timer > 0.0f) timer -= dt;
        if (timer <= 0.0f) {
            Deactive();
            return;
        }
    }
    if (_transform == nullptr) _transform = transform();
    _transform->SetRotation(0.0f);
    age_ += dt;
    if (age_ >= lifetime) {
        Deactive();
        return;
    }
    ShowFrame();
}

}  // namespace game
