/*
 * Runs a shot through three phases: charge, beam and cool-down. Use starts the charge, and Update
 * then counts chargeTimer down, holds the beam while shootTimer lasts and hands over to the
 * cool-down by setting timer to delay. During the beam each frame casts a ray, hurts the riders it
 * reaches and moves the drawn end and the sparks. StopBeam clears the visuals, whether the shot
 * ended, the gun was disposed of or it was reset.
 */
#include "game/combat/LaserGun.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

void LaserGun::SetGlow(float scale) {
    glowScale_ = scale;
    if (lightPS == nullptr) return;
    // The full size is read once, with a negative value meaning not yet read. Reading it on each
    // call would take an already scaled size as the base, and the zero scale set by Use would
    // leave the glow at nothing for good.
    if (glowBaseSize_ < 0.0f) glowBaseSize_ = lightPS->startSize.max;
    lightPS->startSize = {glowBaseSize_ * 0.8f * scale, glowBaseSize_ * scale};
}

void LaserGun::SetBeamEnd() {
    if (lr != nullptr) lr->SetPosition(1, {point.x, 0.0f});
    if (lrCore != nullptr) lrCore->SetPosition(1, {point.x, 0.0f});
}

void LaserGun::Use() {
    if (!canUse) return;
    canUse = false;
    if (lightPS != nullptr) lightPS->Play();
    timer = 1000.0f;  // the cool-down waits for the shot to end
    PlayThroughCarrier(chargeSFX);
    isShooting = true;
    chargeTimer = chargeTime;
    SetGlow(0.0f);
}

void LaserGun::Update() {
    WeaponAbstract::Update();
    if (!isActive || tip == nullptr) return;
    const float dt = time().deltaTime;
    if (chargeTimer > 0.0f) {
        chargeTimer -= dt;
        // The divisor is fixed, so the final glow depends on chargeTime: at 1.1 s it ends near 1.1
        // / 1.5, about 0.73 of full size.
        SetGlow((chargeTime - chargeTimer) / 1.5f);
        return;
    }
    if (isShooting) {
        if (shootTimer > 0.0f) {
            shootTimer -= dt;
        } else {
            // The shot is over: the beam goes out at once, so no burn sound or sparks start
            // again on its last frame.
            isShooting = false;
            canUse = false;
            // Refilled here for the next shot, because Use sets only the charge timer.
            shootTimer = beamTime;
            timer = delay;
            StopBeam();
            return;
        }
        auto* physics = scene().GetSystem<engine::PhysicsWorld>();
        const engine::Vector3 from = tip->position();
        const engine::Vector3 dir = GetDirection();
        const int count = physics != nullptr
                              ? physics->RaycastAll(from.xy(), dir.xy(), beamLength, hits.data(), kHits, mask)
                              : 0;
        // Started only when the sparks are not already running, so the burn sound does not begin
        // again each frame.
        if (impactPS != nullptr && !impactPS->isEmitting()) {
            PlayThroughCarrier(burnSFX);
            impactPS->Play();
        }
        // Two lengths are tracked: groundDistance limits the beam and its damage, while nearest
        // takes in everything the ray met, riders included.
        float groundDistance = beamLength;
        float nearest = beamLength;
        for (int i = 0; i < count; ++i) {
            const engine::RaycastHit2D& hit = hits[static_cast<size_t>(i)];
            engine::GameObject* obj = hit.collider->gameObject();
            if (obj->CompareTag("Ground")) {
                // Ground lowers the limit for the hits that come after it in the list: with ground
                // at 6, a later rider at 8 is spared. The order of the hits therefore matters.
                groundDistance = std::min(groundDistance, hit.distance);
            } else if (parent != nullptr && hit.distance <= groundDistance &&
                       (obj->CompareTag(parent->target) || RiderTags::IsBody(obj->tag, parent->target))) {
                // The torso burns as well as the bike and limbs: a beam at chest height
                // passes between a seated rider's arms and legs.
                if (auto* rider = obj->GetComponentInParent<BikeControllerAbstract>()) {
                    rider->OnDamaged(this, obj, baseDamage, false, true, false);
                }
            }
            nearest = std::min(nearest, hit.distance);
        }
        point.x = groundDistance;
        SetBeamEnd();
        if (impactTransform != nullptr) {
            const float muzzle = tip->localPosition().x;
            // Sparks sit on the ground if there is any, else on the nearest hit: with no ground
            // and a rider at 9, they show at 9 while the beam runs on to 15. The muzzle offset is
            // added because distances count from the tip but this position counts from the gun's
            // origin.
            const float end = groundDistance < beamLength ? groundDistance : nearest;
            impactTransform->SetLocalPosition({end + muzzle, 0.0f, 0.0f});
        }
        return;
    }
    // A nonzero end means a beam is still drawn although no shot is running.
    if (point.x != 0.0f) StopBeam();
}

void LaserGun::StopBeam() {
    // An end at zero shrinks both lines to no length, which hides them without switching them off.
    point.x = 0.0f;
    SetBeamEnd();
    if (lightPS != nullptr) lightPS->Stop(true, engine::ParticleSystem::StopMode::StopEmittingAndClear);
    if (impactPS != nullptr) impactPS->Stop(true, engine::ParticleSystem::StopMode::StopEmittingAndClear);
}

void LaserGun::Dispose() {
    if (parent == nullptr && isDead) return;
    Drop(true);
    StopBeam();
}

void LaserGun::OnReset() {
    isShooting = false;
    chargeTimer = 0.0f;
    // A reset in mid-beam would otherwise leave the next shot only the time that remained.
    shootTimer = beamTime;
    StopBeam();
}

}  // namespace game
