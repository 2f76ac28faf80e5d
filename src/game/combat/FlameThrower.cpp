/*
 * Keeps a flame lit for a short while after each use and, as long as it burns, damages and ignites
 * the riders in a box at the muzzle. Use lights the flame and refills useTimer; Update drains that
 * timer, deals the hits and calls PutOut once it has run down. Dispose and OnReset also end in
 * PutOut, so the flag, the particles and the looping sound stop together.
 */
#include "game/combat/FlameThrower.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/riders/BikeControllerAbstract.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

bool FlameThrower::SoundOn() const {
    // Its roar is its own source, but the player's sound switch still decides.
    return SettingPanel::Instance == nullptr || SettingPanel::Instance->isSFXEnabled;
}

void FlameThrower::Use() {
    // A dropped flame thrower cannot be lit: nobody would ever put it out.
    if (parent == nullptr) return;
    // A held trigger calls this again while the flame is lit, and then only the timer below
    // changes; the particles and the roar are not started over.
    if (!isBurning) {
        isBurning = true;
        if (firePS != nullptr) firePS->Play();
        if (audio != nullptr && SoundOn()) {
            if (flameStartSFX != nullptr) audio->PlayOneShot(flameStartSFX);
            audio->Play();
        }
    }
    // Set, not added: with a flameTime of 0.5, a use with 0.2 s left gives 0.5 s, not 0.7.
    useTimer = flameTime;
}

void FlameThrower::Update() {
    if (isDead || parent == nullptr) return;
    const float dt = time().deltaTime;
    if (!StepExpiry(dt)) return;
    if (isBurning) {
        if (useTimer > 0.0f) {
            useTimer -= dt;
            auto* physics = scene().GetSystem<engine::PhysicsWorld>();
            const int found = physics != nullptr && tip != nullptr
                                  ? physics->OverlapBoxAll(tip->position().xy(), flameBox, 0.0f,
                                                           burntObjs.data(), kBurnt, meleeMask)
                                  : 0;
            for (int i = 0; i < found; ++i) {
                engine::Collider2D* other = burntObjs[static_cast<size_t>(i)];
                // Only colliders with the target side's body tag count, so anything else in the
                // box is passed over before the search for its rider.
                if (!other->CompareTag(bodyTag())) continue;
                auto* rider = other->GetComponentInParent<BikeControllerAbstract>();
                if (rider == nullptr) continue;
                rider->OnDamaged(this, other->gameObject(), baseDamage, false, true, false);
                // The burn gets a third of the direct hit: a baseDamage of 30 passes 10.
                rider->Burn(baseDamage / 3.0f);
            }
        } else {
            PutOut(true);
        }
    }
    HoldAngle();
    if (shootPos != nullptr) StepMelee(dt, *shootPos);
}

void FlameThrower::PutOut(bool hiss) {
    // Read before the flag is cleared, so the hiss is heard only when a lit flame goes out and
    // disposing of an unlit one stays silent.
    const bool wasBurning = isBurning;
    isBurning = false;
    if (firePS != nullptr) firePS->Stop();
    if (audio != nullptr) {
        audio->Stop();
        if (hiss && wasBurning && flameOffSFX != nullptr && SoundOn()) audio->PlayOneShot(flameOffSFX);
    }
}

void FlameThrower::Dispose() {
    if (parent == nullptr && isDead) return;
    Drop(true);
    PutOut(true);
}

void FlameThrower::OnReset() {
    useTimer = 0.0f;
    // A reset is no real extinguishing, so it makes no hiss.
    PutOut(false);
}

}  // namespace game
