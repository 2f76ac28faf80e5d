#include "game/riders/BikeControllerAbstract.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/Mine.hpp"
#include "game/combat/Rocket.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/GameController.hpp"
#include "game/profile/EquipmentData.hpp"
#include "game/riders/BotController.hpp"
#include "game/ui/GameUI.hpp"
#include "game/ui/PlayerMarker.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

using engine::Mathf;
using engine::NextFrame;
using engine::Random;
using engine::Seconds;
using engine::Sequence;
using engine::Vector2;
using engine::Vector3;

namespace {

std::vector<engine::HingeJoint2D*> JointsOn(engine::Transform* t) {
    std::vector<engine::HingeJoint2D*> joints;
    if (t != nullptr) t->gameObject()->GetComponents<engine::HingeJoint2D>(joints);
    return joints;
}

void Play(engine::ParticleSystem* ps) {
    if (ps != nullptr) ps->Play();
}
void Stop(engine::ParticleSystem* ps) {
    if (ps != nullptr) ps->Stop();
}

}  // namespace

// --- set-up and life cycle ------------------------------------------------------

void BikeControllerAbstract::Init() {
    if (isInit) return;
    isInit = true;
    _transform = transform();
    bikeTransform = _transform->GetChild(1);
    rb = bikeTransform->gameObject()->GetComponent<engine::Rigidbody2D>();
    defaultPos.clear();
    defaultRotation.clear();
    for (engine::Transform* child : _transform->children()) {
        defaultPos.push_back(child->localPosition());
        defaultRotation.push_back(child->localEulerAngles());
    }
    engine::Transform* figure = _transform->GetChild(0);
    defaultPosStickman.clear();
    defaultRotationStickman.clear();
    bodyParts.clear();
    for (engine::Transform* part : figure->children()) {
        defaultPosStickman.push_back(part->localPosition());
        defaultRotationStickman.push_back(part->localEulerAngles());
        engine::Transform* look = part->GetChild(0);
        bodyParts.push_back(look != nullptr ? look->gameObject()->GetComponent<engine::SpriteRenderer>()
                                            : nullptr);
    }
    for (int slot = 0; slot < 2; ++slot) {
        engine::HingeJoint2D* authored = weaponHolder[static_cast<size_t>(slot)];
        if (authored == nullptr) continue;
        const std::vector<engine::HingeJoint2D*> joints = JointsOn(authored->transform());
        weaponHolder[static_cast<size_t>(slot)] = joints.size() > 1 ? joints[1] : authored;
        weaponHolder[static_cast<size_t>(slot)]->SetEnabled(false);
    }
    const std::vector<engine::HingeJoint2D*> handle = JointsOn(_transform->Find("Handle"));
    if (handle.size() >= 3) {
        attachedParts[0] = handle[1];
        attachedParts[1] = handle[2];
    }
}

void BikeControllerAbstract::SetUp(Vector3 initPos, const std::string& targetTag) {
    Init();
    gameObject()->SetActive(true);
    canDealDamage = true;
    groundTime = 0.2f;
    target = targetTag;
    isGround = false;
    isNitroing = false;
    currentRound = 0;
    isKnockingBack = false;
    isHoldingThrottle = false;
    throttleDelayTime = 0.0f;
    shieldTime = 0.0f;
    freezeTimer = 0.0f;
    burnCount = toxicCount = slowCount = freezeCount = 0;

    if (freezePS != nullptr) {
        if (engine::Transform* ice = freezePS->transform()->GetChild(1)) ice->gameObject()->SetActive(false);
    }
    canPlayHitSFX = true;
    bonusShakeRotation = 0.0f;
    if (mudObj != nullptr) mudObj->SetActive(false);
    if (shieldObj != nullptr) shieldObj->SetActive(false);
    Stop(firePS);
    Stop(freezePS);
    if (poisonPS != nullptr) poisonPS->Stop(true, engine::ParticleSystem::StopMode::StopEmitting);
    for (engine::GameObject* o : freezeObjs) o->SetActive(false);

    isThrottlingWhileJumping = isShielding = haveTrail = isActive = isDead = false;
    isBreaking = isGoingBackward = isPressingBreak = isThrottling = false;
    slowRatio = speedRatio = 1.0f;
    rotation = 0.0f;

    SetPosition(initPos);
    rb->SetRotation(0.0f);
    rb->SetVelocity({0.0f, 0.0f});
    rb->SetAngularVelocity(0.0f);
    rb->freezeRotation = true;
    // A figure that flew off in its last life starts this one at rest on the bike.
    for (engine::Transform* part : _transform->GetChild(0)->children()) {
        if (auto* body = part->gameObject()->GetComponent<engine::Rigidbody2D>()) {
            body->SetVelocity({0.0f, 0.0f});
            body->SetAngularVelocity(0.0f);
        }
    }

    isFinished = false;
    velocity.x = 0.0f;
    std::fill(canPress.begin(), canPress.end(), true);
    for (engine::HingeJoint2D* joint : attachedParts) {
        if (joint != nullptr) joint->SetEnabled(true);
    }
    weapons = {nullptr, nullptr};
    PrepareSkin();
    StopAllSequences();
}

void BikeControllerAbstract::Ready() {
    isDead = false;
    isGround = false;
    isActive = true;
    rb->freezeRotation = false;
}

void BikeControllerAbstract::Active() { gameObject()->SetActive(true); }
void BikeControllerAbstract::Deactive() { gameObject()->SetActive(false); }
bool BikeControllerAbstract::IsActive() const { return gameObject()->activeSelf(); }

void BikeControllerAbstract::SetPosition(Vector3 pos) {
    for (size_t i = 0; i < defaultPos.size() && i < _transform->children().size(); ++i) {
        _transform->children()[i]->SetLocalPose(defaultPos[i], defaultRotation[i].z);
    }
    engine::Transform* figure = _transform->GetChild(0);
    for (size_t i = 0; i < defaultPosStickman.size() && i < figure->children().size(); ++i) {
        figure->children()[i]->SetLocalPose(defaultPosStickman[i], defaultRotationStickman[i].z);
    }
    _transform->SetLocalPosition(pos);
    for (int slot = 0; slot < 2; ++slot) {
        WeaponAbstract* w = weapons[static_cast<size_t>(slot)];
        engine::HingeJoint2D* holder = weaponHolder[static_cast<size_t>(slot)];
        if (w != nullptr && holder != nullptr) w->transform()->SetPosition(holder->transform()->position());
    }
    if (flashPS != nullptr) flashPS->Clear(true);
    if (trail != nullptr) trail->Clear();
}

void BikeControllerAbstract::PlaySFX(const engine::AudioClip* clip) {
    if (clip == nullptr) return;
    if (SettingPanel::Instance != nullptr && !SettingPanel::Instance->isSFXEnabled) return;
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(clip, 1.0f);
}

// The transform carries the body's pose after every step, and a teleport at once.
Vector3 BikeControllerAbstract::BodyPosition() const { return bikeTransform->position(); }

void BikeControllerAbstract::RotateBodyTo(float degrees) { rb->SetRotation(degrees); }

// --- the drive ----------------------------------------------------------------------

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
            auto* physics = scene().GetSystem<engine::PhysicsWorld>();
            const engine::RaycastHit2D hit =
                physics->Raycast(BodyPosition().xy(), down.xy(), 0.15f, groundMask);
            if (hit && hit.collider->gameObject()->CompareTag("Ground")) {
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
        const float current = rb->rotation();
        RotateBodyTo(current + (want - current) * 0.3f);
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
        Play(smokePS);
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
        Stop(smokePS);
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
    Play(flashPS);
    if (trail != nullptr && haveTrail) {
        trail->emitting = true;
        Play(smokePS);
    }
    throttleValue = std::max(0.2f, throttleValue);
    SpeedUp();
    slowRatio = 2.0f;
    PlaySFX(flashBoost);
    PlaySFX(flashCharge);
    co_await Seconds(2.0);
    isHoldingThrottle = false;
    slowRatio = 1.0f;
    isNitroing = false;
    ReleaseSpeedUp();
    Stop(flashPS);
    if (trail != nullptr) {
        trail->emitting = false;
        Stop(smokePS);
    }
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

// --- skins ------------------------------------------------------------------------------

int BikeControllerAbstract::SkinSetCount() const {
    return EquipmentData::Instance != nullptr ? static_cast<int>(EquipmentData::Instance->sets.size()) : 0;
}

void BikeControllerAbstract::ApplySkin(int bodySet, int headSet, int legSet, int bikeSet) {
    if (EquipmentData::Instance == nullptr) return;
    const EquipmentData& data = *EquipmentData::Instance;
    auto put = [&](size_t part, const engine::Sprite* sprite) {
        if (part < bodyParts.size() && bodyParts[part] != nullptr && sprite != nullptr)
            bodyParts[part]->sprite = sprite;
    };
    // A negative set leaves those parts as they are (an empty equipment slot).
    if (bodySet >= 0) {
        const EquipmentData::Set& body = data.Get(bodySet);
        put(0, body.arm);
        put(2, body.arm);
        put(1, body.hand);
        put(3, body.hand);
        put(5, body.body);
    }
    if (headSet >= 0) put(4, data.Get(headSet).head);
    if (legSet >= 0) {
        const EquipmentData::Set& legs = data.Get(legSet);
        put(6, legs.leg);
        put(8, legs.leg);
        put(7, legs.foot);
        put(9, legs.foot);
    }
    if (bikeSet >= 0 && bikeSR != nullptr && data.Get(bikeSet).bike != nullptr)
        bikeSR->sprite = data.Get(bikeSet).bike;
}

void BikeControllerAbstract::PrepareSkin() {
    const int count = SkinSetCount();
    if (count < 2) return;
    const int set = Rand().Range(1, count);
    ApplySkin(set, set, set, set);
}

// --- damage and status ---------------------------------------------------------------------

void BikeControllerAbstract::ShowFloatingText(const std::string& text, engine::Color color) {
    if (EffectManager::Instance == nullptr) return;
    if (EffectAbstract* e = EffectManager::Instance->Get(4)) e->Active(bikeTransform, text, color, this);
}

void BikeControllerAbstract::ShowFloatingNumber(int value, engine::Color color) {
    if (EffectManager::Instance == nullptr) return;
    if (EffectAbstract* e = EffectManager::Instance->Get(10)) e->Active(bikeTransform, value, color, this);
}

void BikeControllerAbstract::PlayEffectAt(int index, Vector3 pos) {
    if (EffectManager::Instance == nullptr) return;
    if (EffectAbstract* e = EffectManager::Instance->Get(index)) e->Active(pos);
}

void BikeControllerAbstract::OnDamaged(engine::Component* sender, engine::GameObject* obj, float damageTaken,
                                       bool poison, bool useDelay, bool headShot) {
    if (isDead || (useDelay && !canDealDamage) || isFinished || isShielding) return;
    if (useDelay) {
        canDealDamage = false;
        Invoke("ResetDealDamage", 0.1f, [this] { canDealDamage = true; });
    }
    if (sender != nullptr) {
        const std::type_info& kind = typeid(*sender);
        if (kind == typeid(Arrow) && arrowHitSFX != nullptr) PlaySFX(arrowHitSFX);
        if (kind == typeid(Mine) || kind == typeid(Rocket)) {
            engine::Log::Debug("KNOCK BACK");
            StartSequence(DoKnockBack({0.0f, 150.0f, 0.0f}));
        }
    }
    Random& rng = Rand();
    auto pick = [&](const std::vector<const engine::AudioClip*>& list) {
        return list[static_cast<size_t>(rng.Range(0, static_cast<int>(list.size())))];
    };
    if (canPlayHitSFX) {
        if (!deadSFXs.empty()) PlaySFX(pick(deadSFXs));
        if (!bodyHitSFX.empty()) {
            if (slowRatio == 0.0f && !hitWhenFrozenSFXs.empty()) PlaySFX(pick(hitWhenFrozenSFXs));
            PlaySFX(pick(bodyHitSFX));
        }
        if (!bloodSFX.empty()) {
            PlaySFX(pick(bloodSFX));
            canPlayHitSFX = false;
            Invoke("ResetPlayHitSFX", 0.5f, [this] { canPlayHitSFX = true; });
            StartShake();
        }
    }
    if (headShot) {
        if (target == "Player" && currentHealth - 2.0f * damageTaken >= 20.0f && rng.value() > 0.5f) {
            GameController::Instance->PlayHeadShotSFX();
        }
        ShowFloatingText("HEAD SHOT", {0.9f, 0.1f, 0.1f, 1.0f});
    }
    if (!hurtSFX.empty()) PlaySFX(hurtSFX[0]);
    if (rng.value() > 0.98f) {
        ShowFloatingText("CRITICAL HIT", {1.0f, 0.5f, 0.5f, 1.0f});
        PlaySFX(headShotSFX);
        damageTaken *= 1.5f;
    }
    if (headShot) {
        PlaySFX(headShotSFX);
        damageTaken *= 2.0f;
    }
    const engine::Color numberColor =
        poison ? poisonColor
               : (target == "Player" ? engine::Color::White() : engine::Color{0.9f, 0.1f, 0.1f, 1.0f});
    ShowFloatingNumber(static_cast<int>(damageTaken), numberColor);
    currentHealth -= damageTaken;
    if (currentHealth < 1.0f) currentHealth = 0.0f;
    OnTakingDamage();
    OnTakingDamage(sender);
    PlayEffectAt(1, obj != nullptr ? obj->transform().position() : BodyPosition());
    if (currentHealth < 1.0f) Dead();
}

void BikeControllerAbstract::Burn(float damage) {
    if (isShielding) return;
    burnCount = 5;
    burnTimer = 1.0f;
    burnDamage = damage;
    Play(firePS);
}

void BikeControllerAbstract::Poison(float damage) {
    if (isShielding) return;
    toxicCount = 3;
    toxicTimer = 0.0f;
    toxicDamage = damage;
    if (poisonPS != nullptr) poisonPS->Play(true);
    PlaySFX(toxicSFX);
}

void BikeControllerAbstract::Mud() {
    if (isShielding) return;
    slowCount = 3;
    slowTimer = 1.0f;
    slowRatio = 0.7f;
    if (mudObj != nullptr) mudObj->SetActive(true);
}

void BikeControllerAbstract::Freeze() {
    if (isShielding) return;
    freezeCount = 3;
    freezeTimer = 1.0f;
    slowRatio = 0.0f;
    Play(freezePS);
    if (freezePS != nullptr) {
        if (engine::Transform* ice = freezePS->transform()->GetChild(1)) ice->gameObject()->SetActive(true);
    }
    for (engine::GameObject* o : freezeObjs) o->SetActive(true);
    PlaySFX(iceFormingSFX);
}

void BikeControllerAbstract::StatusCountdowns(float dt) {
    auto countdown = [dt](int& count, float& timer, auto tick, auto end) {
        if (count <= 0) return;
        if (timer > 0.0f) {
            timer -= dt;
            return;
        }
        count -= 1;
        timer = 1.0f;
        tick();
        if (count == 0) end();
    };
    countdown(
        burnCount, burnTimer, [this] { OnDamaged(nullptr, nullptr, burnDamage, false, false, false); },
        [this] { Stop(firePS); });
    countdown(
        toxicCount, toxicTimer, [this] { OnDamaged(nullptr, nullptr, toxicDamage, true, false, false); },
        [this] {
            if (poisonPS != nullptr) poisonPS->Stop(true, engine::ParticleSystem::StopMode::StopEmitting);
        });
    countdown(
        slowCount, slowTimer, [] {},
        [this] {
            if (mudObj != nullptr) mudObj->SetActive(false);
            slowRatio = 1.0f;
        });
    countdown(
        freezeCount, freezeTimer, [] {},
        [this] {
            slowRatio = 1.0f;
            Stop(freezePS);
            if (freezePS != nullptr) {
                if (engine::Transform* ice = freezePS->transform()->GetChild(1))
                    ice->gameObject()->SetActive(false);
            }
            for (engine::GameObject* o : freezeObjs) o->SetActive(false);
        });
}

void BikeControllerAbstract::OnKnockBack(bool isBack) {
    if (isKnockingBack) return;
    rb->gravityScale = 1.0f;
    StartSequence(DoKnockBack(isBack ? Vector3{-200.0f, 160.0f, 0.0f} : Vector3{200.0f, 160.0f, 0.0f}));
}

Sequence BikeControllerAbstract::DoKnockBack(Vector3 force) {
    isKnockingBack = true;
    rb->SetVelocity({0.0f, 0.0f});
    rb->AddForce(force.xy(), engine::ForceMode2D::Impulse);
    co_await Seconds(1.0);
    isKnockingBack = false;
}

void BikeControllerAbstract::ShieldUp() {
    isShielding = true;
    shieldTime = 0.0f;
    if (shieldObj != nullptr) shieldObj->SetActive(true);
}

void BikeControllerAbstract::ReleaseShield() {
    isShielding = false;
    if (shieldObj != nullptr) shieldObj->SetActive(false);
}

void BikeControllerAbstract::UseBooster(int id) {
    switch (id) {
    case 0:
        currentHealth = std::min(maxHealth, currentHealth + 0.2f * maxHealth);
        GameUI::Instance->UpdatePlayerStats();
        Play(heartPS);
        if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySFX(SFX::upgradeheart, 1.0f, 0.0f);
        break;
    case 1:
        shieldDuration = boosterShieldTime;
        ShieldUp();
        break;
    case 2:
        AttachWeapon(WeaponManager::Instance->Get(Rand().Range(0, 7)));
        break;
    case 3:
        Play(energyPS);
        throttleValue = std::min(1.0f, throttleValue + boosterGasAmount);
        GameUI::Instance->UpdatePlayerStats();
        PlaySFX(flashCharge);
        break;
    case 4:
        currentHealth = std::min(maxHealth, currentHealth + 0.2f * maxHealth);
        Play(heartPS);
        if (target != "Enemy") {
            if (auto* bot = dynamic_cast<BotController*>(this)) bot->UpdateHealth();
        } else {
            if (SoundManager::Instance != nullptr)
                SoundManager::Instance->PlaySFX(SFX::upgradeheart, 1.0f, 0.0f);
            GameUI::Instance->UpdatePlayerStats();
        }
        break;
    case 5:
        if (!isNitroing) StartSequence(DoNitroBoost());
        break;
    default:
        break;
    }
}

// --- weapons -----------------------------------------------------------------------------

void BikeControllerAbstract::SelectWeaponBooster(int id) { AttachWeapon(WeaponManager::Instance->Get(id)); }

void BikeControllerAbstract::AttachWeapon(WeaponAbstract* weapon) {
    if (weapon == nullptr) return;  // no weapon of that kind could be made
    const int slot = weapon->weaponType;
    if (slot < 0 || slot > 1) return;
    if (weapons[static_cast<size_t>(slot)] != nullptr) Dispose(slot);
    weapons[static_cast<size_t>(slot)] = weapon;
    if (target == "Enemy") GameUI::Instance->SetWeaponSlot(slot, static_cast<int>(weapon->type));
    weapon->SetUp(this, weaponHolder[static_cast<size_t>(slot)], target);
}

void BikeControllerAbstract::Dispose(int slot) {
    WeaponAbstract* weapon = weapons[static_cast<size_t>(slot)];
    if (weapon == nullptr) return;
    if (engine::HingeJoint2D* holder = weaponHolder[static_cast<size_t>(slot)]) holder->SetEnabled(false);
    if (target == "Enemy") GameUI::Instance->ClearWeaponSlot(slot);
    weapon->Dispose();
    weapons[static_cast<size_t>(slot)] = nullptr;
}

bool BikeControllerAbstract::IsWeaponReady(int slot) const {
    return weapons[static_cast<size_t>(slot)] != nullptr;
}

void BikeControllerAbstract::UsePrimaryWeapon() {
    if (!canPress[3] || slowRatio == 0.0f) return;
    isUsingPrimaryWeapon = true;
    if (weapons[0] != nullptr) weapons[0]->Use();
}

void BikeControllerAbstract::UseSecondaryWeapon() {
    if (!canPress[6] || slowRatio == 0.0f) return;
    isUsingSecondaryWeapon = true;
    if (weapons[1] != nullptr) weapons[1]->Use();
}

void BikeControllerAbstract::DisposePrimaryWeapon() {
    if (weapons[0] != nullptr) weapons[0]->Dispose();
}

void BikeControllerAbstract::DisposeSecondaryWeapon() {
    if (weapons[1] != nullptr) weapons[1]->Dispose();
}

// --- death ----------------------------------------------------------------------------------

void BikeControllerAbstract::Dead() {
    isDead = true;
    if (marker != nullptr) {
        marker->Deactive();
        marker = nullptr;
    }
    for (WeaponAbstract* w : weapons) {
        if (w != nullptr) w->Dispose();
    }
    for (engine::HingeJoint2D* joint : attachedParts) {
        if (joint != nullptr) joint->SetEnabled(false);
    }
    if (hurtSFX.size() > 1) PlaySFX(hurtSFX[1]);
    Random& rng = Rand();
    if (stickmanRb != nullptr) {
        const float x = rng.Range(7.0f, 11.0f);
        const float y = rng.Range(8.0f, 12.0f);
        stickmanRb->AddForce({x, y}, engine::ForceMode2D::Impulse);
    }
    if (rng.value() > 0.4f || IsBossRider()) {
        Invoke("DelayExplode", rng.Range(0.1f, 0.4f), [this] { DelayExplode(); });
    }
}

void BikeControllerAbstract::DelayExplode() {
    Play(firePS);
    Random& rng = Rand();
    const float ix = rng.Range(3.0f, 5.0f);
    // The point is near the world origin rather than the bike, so the bike also spins.
    const Vector2 at = rng.insideUnitCircle() / 9.0f;
    rb->AddForceAtPosition({ix, 6.0f}, at, engine::ForceMode2D::Impulse);
    PlayEffectAt(3, BodyPosition());
    PlayEffectAt(7, BodyPosition());
    if (!explodeSFX.empty() && SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySFX(
            explodeSFX[static_cast<size_t>(rng.Range(0, static_cast<int>(explodeSFX.size())))], 1.0f, 0.0f);
    }
}

}  // namespace game
