#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/physics/RaycastHit2D.hpp"
#include "engine/render/ParticleSettings.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class LineRenderer;
class ParticleSystem;
class PhysicsWorld;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class LevelObjectRegistry;

// A laser turret standing on the track. It fires on its own schedule, whoever is
// near: a glow grows at its muzzle for `chargeTime`, then a beam burns for
// `beamTime`, from `tip` away from `back`, as far as the first ground it meets. Every
// rider in front of that ground, either side, is hurt at most every 0.1 s: the player
// by `baseDamage`, a bot by a third of it but at least `botDamageFloor`. Then it rests
// for `delay`. Its damage grows with the level number. It cannot be destroyed.
//
// While the beam burns, `collider` (a trigger tagged "LaserTrap" along the beam) is
// shown, so bots that scan for traps see the beam and wait for it to end. Riders know a
// hit by this exact class (bots ride away from it).
class Sentry : public engine::Component {
public:
    // A turret a level places: `angle` is where its barrel points, in degrees (0 along
    // the race, 180 back at the riders coming), and `time` the seconds before its first
    // shot, to set several turrets out of step.
    struct Def {
        float angle = 180.0f;
        float time = 0.0f;
    };
    static void Register(LevelObjectRegistry& registry);

    engine::ParticleSystem* lightPS = nullptr;  // the charge glow
    engine::ParticleSystem* impactPS = nullptr;
    engine::Transform* impactTransform = nullptr;
    float chargeTime = 1.1f;
    float chargeTimer = 0.0f;
    engine::Transform* tip = nullptr;
    engine::Transform* back = nullptr;
    float delay = 1.0f;
    float baseDamage = 10.0f;
    float time = 0.0f;  // countdown to the next shot
    engine::LineRenderer* lr = nullptr;
    engine::AudioSource* audio = nullptr;
    const engine::AudioClip* chargeSFX = nullptr;
    const engine::AudioClip* burnSFX = nullptr;
    engine::GameObject* collider = nullptr;
    float power = 5.0f;  // kept for the turret's template; nothing reads it
    uint32_t mask = 0;   // what the beam's ray meets

    // From content/projectiles.json ("sentry").
    float damagePerLevel = 1.2f;
    float botDamageDivisor = 3.0f;
    float botDamageFloor = 10.0f;
    float beamTime = 2.0f;
    float shotCountdown = 4.0f;
    float beamLength = 15.0f;
    float glowGrowth = 1.5f;
    // Drawn with the beam: a wide soft glow under `lr`, and the orb at the muzzle.
    engine::LineRenderer* glowLR = nullptr;
    engine::SpriteRenderer* orbSR = nullptr;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    // Starts a shot now.
    void Use();

    [[nodiscard]] bool isBeaming() const { return beams_ > 0; }
    // How far the beam reaches this step (its drawn length).
    [[nodiscard]] float beamReach() const { return reach_; }

private:
    engine::Sequence DoShot();
    // One physics step of the beam: its ray, its hurts and where it is drawn to.
    void Burn(bool isFirst);
    void SetGlow(float multiplier);
    void EndBeam();
    engine::PhysicsWorld* Physics();

    std::array<engine::RaycastHit2D, 20> hits_{};
    engine::ParticleSettings::Range glowSize_{};
    engine::PhysicsWorld* physics_ = nullptr;
    int beams_ = 0;  // shots beaming now (a Use during a shot adds one)
    float reach_ = 0.0f;
    float flicker_ = 0.0f;
};

}  // namespace game
