#pragma once

#include <array>

#include "engine/physics/RaycastHit2D.hpp"
#include "game/combat/WeaponAbstract.hpp"

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

// The laser gun: a use charges it (chargeTime), then it holds a beam (beamTime) that the
// first ground in its way stops and that hurts every rider of the target side in front
// of that ground, each at most once per 0.1 s (the rider's own gate); then it cools down.
//
// The beam lives in the gun's own frame: the line runs from the muzzle along the gun's
// x axis, and the impact sits where the beam ends, measured from the gun's origin.
class LaserGun : public WeaponAbstract {
public:
    static constexpr int kHits = 20;

    engine::ParticleSystem* lightPS = nullptr;  // the charge glow at the muzzle
    engine::ParticleSystem* impactPS = nullptr;
    engine::Transform* impactTransform = nullptr;
    float chargeTime = 1.1f;
    float chargeTimer = 0.0f;
    engine::LineRenderer* lr = nullptr;
    engine::LineRenderer* lrCore = nullptr;  // the beam's white-hot core, when it has one
    bool isShooting = false;
    const engine::AudioClip* chargeSFX = nullptr;
    const engine::AudioClip* burnSFX = nullptr;
    uint32_t mask = 0;
    float shootTimer = 2.0f;
    engine::Vector3 point;  // the beam's end, along the beam
    std::array<engine::RaycastHit2D, kHits> hits{};
    float beamTime = 2.0f;
    float beamLength = 15.0f;

    LaserGun() { type = Weapon::LaserGun; }

    void Use() override;
    void Update() override;
    void Dispose() override;

    // The glow's size while charging, 0 at the start.
    float chargeGlow() const { return glowScale_; }

protected:
    void OnReset() override;

private:
    void SetGlow(float scale);
    void SetBeamEnd();
    void StopBeam();

    float glowScale_ = 0.0f;
    float glowBaseSize_ = -1.0f;
};

}  // namespace game
