#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"
#include "game/riders/PlayerInfo.hpp"
#include "game/riders/RiderParts.hpp"
#include "game/riders/RiderTuning.hpp"

namespace engine {
class Rigidbody2D;
class HingeJoint2D;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;
class Sprite;
class AudioClip;
}  // namespace engine

namespace game {

class WeaponAbstract;
class PlayerMarker;
class ShieldBubble;
class RiderStatusLook;

// Every rider on the track: the player's bike and every bot. One rider is a bike
// body with its own rigid body, a separately simulated wheel and a jointed
// stick-figure ragdoll held on the bike by two handle joints.
//
// The drive is written by code on the horizontal axis and left to physics on the
// vertical one: each physics step integrates `velocity.x` and writes it into the
// body, keeping the vertical velocity gravity produced. The body's angle is set
// every step too (upright, tilted for a duck, plus the hit shake).
//
// The implementation is split by concern: set-up and reset (BikeControllerAbstract.cpp),
// the drive and controls (BikeControllerDrive.cpp), damage, status, weapons and death
// (BikeControllerDamage.cpp) and skins (BikeControllerSkins.cpp).
//
// The tunable drive and gas values (jumpPower, maxThrottleValue, shieldDuration...)
// are the rider's RiderTuning, copied in whole by the rider builder; their defaults
// are that record's.
class BikeControllerAbstract : public engine::Component, public RiderTuning {
public:
    static constexpr int kFigureParts = RiderParts::kFigureParts;
    static constexpr int kControls = 7;

    // The rider's parts by name, filled by the builder that made it; Init reads them.
    RiderParts parts;
    engine::Vector3 velocity;
    engine::TrailRenderer* trail = nullptr;
    engine::ParticleSystem* smokePS = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    engine::Rigidbody2D* stickmanRb = nullptr;
    engine::Rigidbody2D* wheelRB = nullptr;
    float currentHealth = 0.0f;
    float maxHealth = 100.0f;
    float baseDamage = 1.0f;
    float maxSpeed = 3.0f;
    float maxThrottleRatio = 1.6f;
    float accelerationVel = 230.0f;
    bool isGround = false;
    bool isActive = false;
    bool isDead = false;
    bool isBreaking = false;
    bool isGoingBackward = false;
    bool isShielding = false;
    bool haveTrail = false;
    engine::SpriteRenderer* bikeSR = nullptr;
    engine::Transform* _transform = nullptr;
    engine::Transform* bikeTransform = nullptr;
    // The joint each slot's mounted weapon hangs on, taken from `parts` by Init.
    std::array<engine::HingeJoint2D*, 2> weaponHolder{};
    float throttleValue = 0.0f;
    std::vector<engine::Vector3> defaultPos;
    std::vector<engine::Vector3> defaultRotation;
    // The root's children whose poses `defaultPos` and `defaultRotation` hold, in order.
    std::vector<engine::Transform*> posedParts;
    std::vector<engine::Vector3> defaultPosStickman;
    std::vector<engine::Vector3> defaultRotationStickman;
    std::vector<engine::SpriteRenderer*> bodyParts;
    std::string target = "Player";
    std::array<WeaponAbstract*, 2> weapons{};
    PlayerInfo info;
    PlayerMarker* marker = nullptr;
    int currentRound = 0;
    bool isInit = false;
    std::vector<bool> canPress = std::vector<bool>(kControls, true);
    engine::GameObject* shieldObj = nullptr;  // the shield bubble; hidden by its own fade
    ShieldBubble* shieldBubble = nullptr;     // its swell, shimmer and fade (may be absent)
    RiderStatusLook* statusLook = nullptr;    // the status tints (may be absent)
    // Sound clips and clip lists of the rider's own voice and body.
    const engine::AudioClip* boostSFX = nullptr;
    const engine::AudioClip* jumpSFX = nullptr;
    const engine::AudioClip* arrowHitSFX = nullptr;
    const engine::AudioClip* iceFormingSFX = nullptr;
    const engine::AudioClip* toxicSFX = nullptr;
    const engine::AudioClip* headShotSFX = nullptr;
    const engine::AudioClip* flashCharge = nullptr;
    const engine::AudioClip* flashBoost = nullptr;
    std::vector<const engine::AudioClip*> bodyHitSFX, bloodSFX, hurtSFX, explodeSFX, hitWhenFrozenSFXs,
        deadSFXs;
    engine::ParticleSystem* firePS = nullptr;
    engine::ParticleSystem* poisonPS = nullptr;
    engine::ParticleSystem* freezePS = nullptr;
    engine::ParticleSystem* energyPS = nullptr;
    engine::ParticleSystem* flashPS = nullptr;
    engine::ParticleSystem* heartPS = nullptr;
    std::vector<engine::GameObject*> freezeObjs;
    engine::GameObject* mudObj = nullptr;
    float pressDuckTime = 0.0f;
    float groundTime = 0.2f;
    float speedRatio = 1.0f;
    float slowRatio = 1.0f;
    bool isPressingBreak = false;
    bool isThrottling = false;
    bool isNitroing = false;
    float rotation = 0.0f;
    float bonusShakeRotation = 0.0f;
    bool canPlayHitSFX = true;
    float throttleDelayTime = 0.0f;
    float shieldTime = 0.0f;
    bool isFinished = false;
    bool isKnockingBack = false;
    bool isHoldingThrottle = false;
    bool isThrottlingWhileJumping = false;
    engine::Vector3 down{0.0f, -1.0f, 0.0f};
    bool isDodging = false;
    uint32_t groundMask = 0;
    float burnTimer = 0, burnDamage = 0, toxicTimer = 0, toxicDamage = 0, slowTimer = 0, freezeTimer = 0;
    int burnCount = 0, toxicCount = 0, slowCount = 0, freezeCount = 0;
    engine::Color poisonColor{0.5647059f, 0.9647059f, 0.0f, 1.0f};
    bool canDealDamage = true;
    bool isUsingPrimaryWeapon = false;
    bool isUsingSecondaryWeapon = false;

    // --- set-up and life cycle --------------------------------------------------
    void Init();
    virtual void SetUp(engine::Vector3 initPos, const std::string& targetTag);
    virtual void Ready();
    void Active();
    void Deactive();
    bool IsActive() const;
    void SetPosition(engine::Vector3 pos);
    void StopBike() { isFinished = true; }
    engine::Rigidbody2D* GetRB() const { return rb; }
    engine::Rigidbody2D* GetStickmanRB() const { return stickmanRb; }
    engine::Transform* GetBody() const { return bikeTransform; }
    void PlaySFX(const engine::AudioClip* clip);

    // --- controls -------------------------------------------------------------------
    void SpeedUp();
    void ReleaseSpeedUp();
    void ReleaseThrottleButton();
    void Jump();
    void Duck();
    void ReleaseDuck();
    void Break();
    void DoneBreaking();

    // --- damage, status effects, boosters, weapons, death ----------------------------
    virtual void UseBooster(int id);
    virtual void Burn(float damage);
    void Poison(float damage);
    void Mud();
    void Freeze();
    void OnKnockBack(bool isBack);
    virtual void OnDamaged(engine::Component* sender, engine::GameObject* obj, float damageTaken, bool poison,
                           bool useDelay, bool headShot);
    virtual void Dead();
    void ShieldUp();
    void ReleaseShield();
    void SelectWeaponBooster(int id);
    void AttachWeapon(WeaponAbstract* weapon);
    void Dispose(int slot);
    bool IsWeaponReady(int slot) const;
    virtual void UsePrimaryWeapon();
    virtual void DisposePrimaryWeapon();
    virtual void UseSecondaryWeapon();
    virtual void DisposeSecondaryWeapon();

    void FixedUpdate() override;

    // The drive step of one physics tick; `dt` is the fixed step length.
    void DriveStep(float dt);

protected:
    virtual void PrepareSkin();
    virtual void OnThrottling() {}
    virtual void OnRefilling() {}
    virtual void OnGrounded() {}
    virtual void OnJump() {}
    virtual engine::Sequence DoKnockBack(engine::Vector3 force);
    virtual void OnTakingDamage() = 0;
    virtual void OnTakingDamage(engine::Component* sender) {}

    // Dresses the figure and bike: arms, hands and body from `bodySet`, the head from
    // `headSet`, legs and feet from `legSet`, the bike from `bikeSet`.
    void ApplySkin(int bodySet, int headSet, int legSet, int bikeSet);
    int SkinSetCount() const;
    bool IsBossRider() const;
    void StartShake();
    engine::Sequence DoNitroBoost();
    void EndNitro();
    void StopAllSequencesAndUndoThem();
    engine::Sequence OnShaking();
    void DelayExplode();
    void StatusCountdowns(float dt);
    void ShowFloatingText(const std::string& text, engine::Color color);
    void ShowFloatingNumber(int value, engine::Color color);
    void PlayEffectAt(int index, engine::Vector3 pos);
    // A wheel rests on a track tagged "Ground", on the flat or on any slope a track has.
    bool IsWheelOnGround() const;
    // The living rider's figure rides on the bike as one piece with it, in the riding pose
    // (it costs the physics step nothing); a dead one is let go and falls as a ragdoll.
    void HoldFigure();
    void LetGoOfFigure();

public:
    // Whether the figure is on the bike (from set-up until death).
    bool IsFigureHeld() const;

protected:
    // Turns the bike, and what is fastened to it, to `degrees` (see the drive).
    void RotateBodyTo(float degrees);
    static void PlayIfPresent(engine::ParticleSystem* ps);
    static void StopIfPresent(engine::ParticleSystem* ps);

    // The bodies welded to the bike (handle, weapon holders), which ride on it for good,
    // and the figure's parts, which ride on it while it is held.
    std::vector<engine::Rigidbody2D*> weldedBodies;
    std::vector<engine::Rigidbody2D*> figureBodies;
    // The bike's damping while ridden (what the builder gave it), and once wrecked: a
    // wreck thrown by a blast keeps turning for a while, and slides to a stop.
    float rideAngularDamping = 2.0f;
    float rideLinearDamping = 0.0f;
    static constexpr float kWreckAngularDamping = 0.4f;
    static constexpr float kWreckLinearDamping = 1.5f;

public:
    engine::Vector3 BodyPosition() const;
};

}  // namespace game
