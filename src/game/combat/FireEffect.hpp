#pragma once

#include "game/combat/EffectAbstract.hpp"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A short flash of fire: the muzzle flash a gun holds of its own, or a pooled flash at
// a point. Each play runs the flash from its start ("fire_effect"): the star pops out,
// swells and fades in `flashTime`, throwing a few sparks, and then hides itself.
class FireEffect : public EffectAbstract {
public:
    // A flash close to the camera gives the view a light shake and the device a short
    // pulse; farther away it is only seen.
    static constexpr Jolt kJolt{4.0f, 0.05f, 0.06f, 25, 0};

    engine::SpriteRenderer* flash = nullptr;
    engine::ParticleSystem* sparks = nullptr;  // may be missing
    float flashTime = 0.12f;                   // seconds

    using EffectAbstract::Active;
    // The muzzle flash, where the gun holds it.
    void Active() override;
    void Active(engine::Vector3 pos) override;
    // Then turned so that its local x axis points along `direction`.
    void Active(engine::Vector3 pos, engine::Vector3 direction) override;

    void Update() override;

    float flashAge() const { return age_; }

private:
    void PlayFlash();
    void ShowFrame(float t);

    float age_ = 0.0f;
    bool isFlashing_ = false;
    bool isMirrored_ = false;
};

}  // namespace game
