#pragma once

#include <array>

#include "engine/core/Vector2.hpp"
#include "game/combat/WeaponAbstract.hpp"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

// The flame thrower: while the trigger is held (each use keeps it lit for `flameTime`)
// it burns every rider of the target side in a box around its muzzle, each at most
// once per 0.1 s through the rider's own gate, and sets them alight. It has no
// cool-down: holding the trigger keeps the flame on, letting go lets it die.
class FlameThrower : public WeaponAbstract {
public:
    static constexpr int kBurnt = 20;

    engine::ParticleSystem* firePS = nullptr;
    engine::AudioSource* audio = nullptr;  // its own: the roar loops while it burns
    const engine::AudioClip* flameStartSFX = nullptr;
    const engine::AudioClip* flameOffSFX = nullptr;
    bool isBurning = false;
    float useTimer = 0.0f;
    std::array<engine::Collider2D*, kBurnt> burntObjs{};
    float flameTime = 0.5f;
    engine::Vector2 flameBox{2.0f, 0.7157664f};

    FlameThrower() { type = Weapon::FlameThrower; }

    void Use() override;
    void Update() override;
    void Dispose() override;

protected:
    void OnReset() override;

private:
    void PutOut(bool hiss);
    bool SoundOn() const;
};

}  // namespace game
