#include "game/riders/BikeControllerAbstract.hpp"

// BikeControllerAbstract: set-up, reset and the rider's place on the track. The drive
// and controls, damage and death, and skins each have a file of their own
// (BikeControllerDrive.cpp, BikeControllerDamage.cpp, BikeControllerSkins.cpp).

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/riders/RiderStatusLook.hpp"
#include "game/riders/ShieldBubble.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

using engine::Vector3;

void BikeControllerAbstract::PlayIfPresent(engine::ParticleSystem* ps) {
    if (ps != nullptr) ps->Play();
}

void BikeControllerAbstract::StopIfPresent(engine::ParticleSystem* ps) {
    if (ps != nullptr) ps->Stop();
}

// --- set-up and life cycle ------------------------------------------------------

void BikeControllerAbstract::Init() {
    if (isInit) return;
    isInit = true;
    _transform = transform();
    bikeTransform = parts.bike;
    rb = bikeTransform->gameObject()->GetComponent<engine::Rigidbody2D>();
    rideAngularDamping = rb->angularDamping;
    rideLinearDamping = rb->linearDamping;
    // The riding pose to come back to: every part hanging off the root, and every part
    // of the figure, each remembered with its own transform.
    defaultPos.clear();
    defaultRotation.clear();
    posedParts.clear();
    for (engine::Transform* child : _transform->children()) {
        posedParts.push_back(child);
        defaultPos.push_back(child->localPosition());
        defaultRotation.push_back(child->localEulerAngles());
    }
    defaultPosStickman.clear();
    defaultRotationStickman.clear();
    for (engine::Transform* part : parts.figureParts) {
        defaultPosStickman.push_back(part->localPosition());
        defaultRotationStickman.push_back(part->localEulerAngles());
    }
    bodyParts.assign(parts.looks.begin(), parts.looks.end());
    weaponHolder = parts.weaponMounts;
    for (engine::HingeJoint2D* mount : weaponHolder) {
        if (mount != nullptr) mount->SetEnabled(false);
    }
    weldedBodies.clear();
    for (engine::Transform* t : {parts.handle, parts.weaponHolders[0], parts.weaponHolders[1]}) {
        if (t == nullptr) continue;
        if (auto* body = t->gameObject()->GetComponent<engine::Rigidbody2D>()) weldedBodies.push_back(body);
    }
    figureBodies.clear();
    for (engine::Transform* part : parts.figureParts) {
        if (auto* body = part->gameObject()->GetComponent<engine::Rigidbody2D>())
            figureBodies.push_back(body);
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

    if (parts.iceBlock != nullptr) parts.iceBlock->SetActive(false);
    canPlayHitSFX = true;
    bonusShakeRotation = 0.0f;
    if (mudObj != nullptr) mudObj->SetActive(false);
    if (shieldBubble != nullptr) {
        shieldBubble->Hide();
    } else if (shieldObj != nullptr) {
        shieldObj->SetActive(false);
    }
    if (statusLook != nullptr) statusLook->Reset();
    if (parts.iceShatter != nullptr)
        parts.iceShatter->Stop(true, engine::ParticleSystem::StopMode::StopEmittingAndClear);
    StopIfPresent(firePS);
    StopIfPresent(freezePS);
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
    rb->angularDamping = rideAngularDamping;
    rb->linearDamping = rideLinearDamping;
    if (wheelRB != nullptr) {
        wheelRB->SetVelocity({0.0f, 0.0f});
        wheelRB->SetAngularVelocity(0.0f);
    }
    isFinished = false;
    velocity.x = 0.0f;
    std::fill(canPress.begin(), canPress.end(), true);
    // The handle and holders ride on the bike for good; a figure that flew off in its
    // last life sits on it again, in the riding pose SetPosition put it back in.
    for (engine::Rigidbody2D* body : weldedBodies) body->SetCarrier(rb);
    HoldFigure();
    // Set up again while it holds weapons (a test's rider, a bot sent out anew before the
    // level put its weapons away), it puts them away: left mounted they would hang on its
    // holders, on a carrier that no longer knows them, and never go back to their pool.
    for (WeaponAbstract*& held : weapons) {
        if (held != nullptr && !held->isDead) held->Deactive();
        held = nullptr;
    }
    PrepareSkin();
    StopAllSequences();
}

void BikeControllerAbstract::HoldFigure() {
    for (engine::Collider2D* limb : parts.limbColliders) {
        if (limb != nullptr) limb->SetEnabled(false);
    }
    for (engine::GameObject* cover : parts.limbCovers) {
        if (cover != nullptr) cover->SetActive(true);
    }
    for (engine::Rigidbody2D* body : figureBodies) body->SetCarrier(rb);
}

void BikeControllerAbstract::LetGoOfFigure() {
    for (engine::Rigidbody2D* body : figureBodies) body->SetCarrier(nullptr);
    for (engine::GameObject* cover : parts.limbCovers) {
        if (cover != nullptr) cover->SetActive(false);
    }
    for (engine::Collider2D* limb : parts.limbColliders) {
        if (limb != nullptr) limb->SetEnabled(true);
    }
}

bool BikeControllerAbstract::IsFigureHeld() const { return stickmanRb != nullptr && stickmanRb->isCarried(); }

void BikeControllerAbstract::Ready() {
    isDead = false;
    isGround = false;
    isActive = true;
    // The drive sets the bike's angle every step, so the track is not let turn it: a
    // shove would only be put back, and putting a body back re-sorts all its colliders
    // (the figure's among them) in the physics world every step.
    rb->freezeRotation = true;
}

void BikeControllerAbstract::Active() { gameObject()->SetActive(true); }
void BikeControllerAbstract::Deactive() { gameObject()->SetActive(false); }
bool BikeControllerAbstract::IsActive() const { return gameObject()->activeSelf(); }

void BikeControllerAbstract::SetPosition(Vector3 pos) {
    for (size_t i = 0; i < posedParts.size(); ++i) {
        posedParts[i]->SetLocalPose(defaultPos[i], defaultRotation[i].z);
    }
    for (size_t i = 0; i < defaultPosStickman.size(); ++i) {
        parts.figureParts[i]->SetLocalPose(defaultPosStickman[i], defaultRotationStickman[i].z);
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

}  // namespace game
