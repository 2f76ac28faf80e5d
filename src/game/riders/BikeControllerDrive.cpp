#include "game/riders/BikeControllerAbstract.hpp"

// BikeControllerAbstract: the drive of every physics step and the controls (throttle,
// jump, duck, brake, nitro) and the hit shake.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/riders/BotController.hpp"

namespace game {

using engine::Mathf;
using engine::NextFrame;
using engine::Seconds;
using engine::Sequence;
using engine::Vector2;

// The bike's angle belongs to the code: the track never turns it (its rotation stays
// frozen while it is ridden), and what is fastened to it (the handle, the weapon holders
// and the living rider's figure) rides on it as one piece.
//
// A tilt the code asks for (a duck, the hit shake) turns the bike about the wheel left on
// the ground: a nose-up tilt about the rear axle, a nose-down one about the front axle.
// Turning about the middle would drive a wheel into the track, and the contact would
// shove the bike flat and backwards.
void BikeControllerAbstract::RotateBodyTo(float degrees) {
    // A body's angle as it stands: a teleport its transform holds but the body has not had
    // yet, on the winding the body has.
    auto angleOf = [](const engine::Rigidbody2D* body) {
        const float wound = body->rotation();
        return wound + Mathf::DeltaAngle(wound, body->transform()->rotation());
    };
    const float held = angleOf(rb);
    const float turn = Mathf::DeltaAngle(held, degrees);
    if (std::fabs(turn) >= 1e-4f) {
        const Vector2 axle = held + turn * 0.5f >= 0.0f ? parts.rearAxle : parts.frontAxle;
        auto rotate = [](Vector2 v, float angle) {
            const float a = angle * Mathf::Deg2Rad;
            const float c = std::cos(a);
            const float s = std::sin(a);
            return Vector2{c * v.x - s * v.y, s * v.x + c * v.y};
        };
        const Vector2 pivot = bikeTransform->position().xy() + rotate(axle, held);
        auto carry = [&](engine::Rigidbody2D* body) {
            const float angle = angleOf(body);
            body->SetPosition(pivot + rotate(body->transform()->position().xy() - pivot, turn));
            body->SetRotation(angle + turn);
        };
        carry(rb);
        if (wheelRB != nullptr) carry(wheelRB);
    }
    // Set outright, so the bike itself is never wound round (and the parts welded to it,
    // which ride on it, never a turn apart from it).
    rb->SetRotation(degrees);
}

// --- the drive ----------------------------------------------------------------------

namespace {

// The steepest track a landing is found on (tracks go up to 45 degrees), and how far
// above the track a wheel's rim may be to count as down.
constexpr float kSteepestLanding = 50.0f;
constexpr float kLandingReach = 0.1f;

}  // namespace

// The landing probe. The bike stays level on a slope, so it rests on one wheel well away
// from its middle, higher above the track the steeper the slope: a ray under the middle
// misses it. The probe looks down from each wheel's axle instead and measures square to
// the surface it finds, so a wheel resting on a 45 degree climb counts as down exactly
// as one on the flat.
bool BikeControllerAbstract::IsWheelOnGround() const {
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const Vector2 direction = down.xy().Normalized();
    const float length = (parts.wheelRadius + kLandingReach) / std::cos(kSteepestLanding * Mathf::Deg2Rad);
    const float angle = bikeTransform->rotation() * Mathf::Deg2Rad;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector2 at = bikeTransform->position().xy();
    for (const Vector2 axle : {parts.rearAxle, parts.frontAxle}) {
        const Vector2 from = at + Vector2{c * axle.x - s * axle.y, s * axle.x + c * axle.y};
        const engine::RaycastHit2D hit = physics->Raycast(from, direction, length, groundMask);
        if (!hit || !hit.collider->gameObject()->CompareTag("Ground")) continue;
        if (Vector2::Angle(hit.normal, -direction) > kSteepestLanding) continue;  // a wall, not a track
        const float gap = hit.distance * std::fabs(Vector2::Dot(direction, hit.normal)) - parts.wheelRadius;
        if (gap <= kLandingReach) return true;
    }
    return false;
}

void BikeControllerAbstract::FixedUpdate() { DriveStep(time().deltaTime); }

void BikeControllerAbstract::DriveStep(float dt) {
    if (!isActive || isDead) return;
    if (isFinished) {
        velocity.x = std::max(velocity.x - dt * dt * accelerationVel / 5.0f, 0.0f);
        RotateBodyTo(rotation);
        velocity.y = rb->velocity().y;
        rb->SetVelocity({velocity.x, velocity.y});
        return;
    }
    if (isKnockingBack) {
        RotateBodyTo(rotation);
        engine::Log::Debug("KNONO");
        return;
    }
    if (isShielding) {
        if (shieldTime < shieldDuration) {
            shieldTime += dt;
        } else {
            ReleaseShield();
        }
    }
    if (!isGoingBackward && !isBreaking) {
        velocity.x = Mathf::MoveTowards(velocity.x, velocity.x + dt * dt * accelerationVel, 0.25f);
        velocity.x = std::min(velocity.x, maxSpeed * speedRatio * slowRatio);
    }
    if (isThrottling) {
        throttleValue -= dt * throttleConsumeValue;
        OnThrottling();
        if (throttleValue < 0.0f || !isGround) ReleaseSpeedUp();
    } else if (throttleValue < maxThrottleValue) {
        if (throttleDelayTime > 0.0f) {
            throttleDelayTime -= dt;
        } else {
            throttleDelayTime = throttleRefillDelayTime;
            throttleValue = std::min(maxThrottleValue, throttleValue + 0.2f * maxThrottleValue);
            if (isHoldingThrottle) SpeedUp();
            OnRefilling();
        }
    }
    const bool grounded = isGround;
    if (isPressingBreak) {
        if (grounded) {
            isBreaking = true;
            velocity.x = std::max(velocity.x - dt * dt * accelerationVel / 5.0f, 0.0f);
        } else {
            isGoingBackward = true;
            velocity.x = std::max(velocity.x - 30.0f * dt, -maxBreakingSpeed);
        }
    }
    if (!grounded) {
        if (groundTime > 0.0f) {
            groundTime -= dt;
        } else {
            if (IsWheelOnGround()) {
                isGround = true;
                isBreaking = isGoingBackward = isPressingBreak = false;
                rb->gravityScale = 1.0f;
                if (wheelRB != nullptr) wheelRB->freezeRotation = false;
                OnGrounded();
                if (isThrottlingWhileJumping) {
                    isThrottlingWhileJumping = false;
                    SpeedUp();
                }
            }
        }
    }
    const float want = rotation + bonusShakeRotation;
    if (isDodging) {
        const float current = bikeTransform->rotation();
        RotateBodyTo(current + Mathf::DeltaAngle(current, want) * 0.3f);
    } else {
        RotateBodyTo(want);
    }
    velocity.y = rb->velocity().y;
    rb->SetVelocity({velocity.x, velocity.y});
    StatusCountdowns(dt);
}

// --- controls ---------------------------------------------------------------------------

bool BikeControllerAbstract::IsBossRider() const {
    const auto* bot = dynamic_cast<const BotController*>(this);
    return bot != nullptr && bot->isBoss;
}

void BikeControllerAbstract::SpeedUp() {
    if (!canPress[2]) return;
    isHoldingThrottle = true;
    if (!isGround) isThrottlingWhileJumping = true;
    if (isThrottling || throttleValue <= 0.0f || !isGround) return;
    if (boostSFX != nullptr && target == "Enemy") PlaySFX(boostSFX);
    isThrottling = true;
    speedRatio = maxThrottleRatio;
    if (trail != nullptr && haveTrail) {
        trail->emitting = true;
        PlayIfPresent(smokePS);
    }
    if (flashPS != nullptr && throttleValue == maxThrottleValue && (target == "Enemy" || IsBossRider()) &&
        !flashPS->isPlaying()) {
        PlaySFX(flashBoost);
        flashPS->Play();
    }
}

void BikeControllerAbstract::ReleaseSpeedUp() {
    if (!canPress[2] || isNitroing) return;
    isThrottlingWhileJumping = false;
    if (!isThrottling) return;
    isThrottling = false;
    speedRatio = 1.0f;
    if (trail != nullptr) {
        trail->emitting = false;
        StopIfPresent(smokePS);
    }
    if (flashPS != nullptr && flashPS->isPlaying()) flashPS->Stop();
}

void BikeControllerAbstract::ReleaseThrottleButton() {
    if (canPress[2]) isHoldingThrottle = false;
}

void BikeControllerAbstract::Jump() {
    if (!canPress[0] || slowRatio == 0.0f || !isGround) return;
    if (isThrottling) {
        ReleaseSpeedUp();
        isThrottlingWhileJumping = true;
    }
    PlaySFX(jumpSFX);
    rb->SetVelocity({rb->velocity().x / 2.0f, jumpPower});
    isGround = false;
    groundTime = 0.2f;
    rb->gravityScale = 0.6f;
    if (wheelRB != nullptr) wheelRB->freezeRotation = true;
    OnJump();
}

void BikeControllerAbstract::Duck() {
    if (!canPress[1] || !isGround || isDodging) return;
    isDodging = true;
    rotation = 60.0f;
    pressDuckTime = time().timeSinceLevelLoad;
}

void BikeControllerAbstract::ReleaseDuck() {
    if (!canPress[1]) return;
    if (time().timeSinceLevelLoad - pressDuckTime < 0.3f) {
        engine::Log::Debug("CLICK");
        Invoke("DelayReleaseDodge2", 1.0f, [this] {
            rotation = 0.0f;
            Invoke("DelayReleaseDodge", 0.3f, [this] { isDodging = false; });
        });
    } else {
        engine::Log::Debug("HOLD");
        rotation = 0.0f;
        Invoke("DelayReleaseDodge", 0.3f, [this] { isDodging = false; });
    }
}

void BikeControllerAbstract::Break() {
    if (canPress[4]) isPressingBreak = true;
}

void BikeControllerAbstract::DoneBreaking() {
    if (!canPress[4]) return;
    isPressingBreak = isBreaking = isGoingBackward = false;
    velocity.x = 0.0f;
}

Sequence BikeControllerAbstract::DoNitroBoost() {
    isNitroing = true;
    PlayIfPresent(flashPS);
    if (trail != nullptr && haveTrail) {
        trail->emitting = true;
        PlayIfPresent(smokePS);
    }
    throttleValue = std::max(0.2f, throttleValue);
    SpeedUp();
    slowRatio = 2.0f;
    PlaySFX(flashBoost);
    PlaySFX(flashCharge);
    co_await Seconds(2.0);
    EndNitro();
}

void BikeControllerAbstract::EndNitro() {
    isHoldingThrottle = false;
    slowRatio = 1.0f;
    isNitroing = false;
    ReleaseSpeedUp();
    StopIfPresent(flashPS);
    if (trail != nullptr) {
        trail->emitting = false;
        StopIfPresent(smokePS);
    }
}

// A sequence stopped half way leaves behind whatever it had set and meant to undo at its
// end: a knock-back would leave the drive switched off (the bike glides on at the speed
// of the blow), a nitro the doubled top speed, a shake the bike tipped.
void BikeControllerAbstract::StopAllSequencesAndUndoThem() {
    StopAllSequences();
    isKnockingBack = false;
    if (isNitroing) EndNitro();
    bonusShakeRotation = 0.0f;
}

void BikeControllerAbstract::StartShake() { StartSequence(OnShaking()); }

Sequence BikeControllerAbstract::OnShaking() {
    float timer = 0.5f;
    float a = 0.0f;
    do {
        timer -= time().deltaTime;
        bonusShakeRotation = 15.0f * std::sin(a);
        a += Mathf::PI / 6.0f;
        co_await NextFrame();
    } while (timer > 0.0f);
    bonusShakeRotation = 0.0f;
}

}  // namespace game
