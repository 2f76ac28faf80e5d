/*
 * Takes a weapon through mounting, firing and cutting, dropping and hiding. SetUp ties it to a
 * rider's joint and starts its timers; Update then steps expiry, cool-down, angle and melee until
 * isDead is set. Expiry goes through the carrier, whose slot has to let go of the weapon too. Drop
 * clears parent but keeps lastCarrier_, which Deactive later uses to remove the pointers that
 * rider still holds.
 */
#include "game/combat/WeaponAbstract.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/BulletAbstract.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/riders/BikeControllerAbstract.hpp"
#include "game/ui/GameUI.hpp"

namespace game {

using engine::Vector3;

// Runs its body once, however often SetUp, Drop and Deactive call it. A later capture would take
// the scaled damage of an earlier mount for the template's.
void WeaponAbstract::Init() {
    if (isInit) return;
    isInit = true;
    _transform = transform();
    rb = GetComponent<engine::Rigidbody2D>();
    if (box == nullptr) box = GetComponent<engine::BoxCollider2D>();
    templateDamage_ = baseDamage;
    templateMelee_ = meleeDamage;
    templateRotation_ = rotation;
}

void WeaponAbstract::SetUp(BikeControllerAbstract* rider, engine::HingeJoint2D* holderJoint,
                           const std::string& targetTag) {
    Init();
    target = targetTag;
    bodyTag_ = "Body" + target;
    // A pooled weapon may have been mounted before: every mount starts from the template.
    rotation = templateRotation_;
    // Scaled from the saved template, not from the current value: with a template of 10 and a
    // rider factor of 1.5, each mount gives 15, where scaling in place would reach 22.5 on the
    // second.
    baseDamage = templateDamage_ * rider->baseDamage;
    meleeDamage = templateMelee_ * rider->baseDamage;
    parent = rider;
    lastCarrier_ = rider;
    holderJoint_ = holderJoint;
    holder = holderJoint != nullptr ? holderJoint->transform() : nullptr;

    SetLayerRecursively(gameObject(), GameLayers::Weapon);
    if (box != nullptr) box->isTrigger = true;

    gameObject()->SetActive(true);
    // Moved to the holder and stopped before the joint takes hold, or the joint would have to drag
    // it there from where it last lay.
    if (holder != nullptr) _transform->SetPosition(holder->position());
    _transform->SetLocalEulerAngles({0.0f, 0.0f, rider->rotation});
    if (rb != nullptr) {
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
    }
    // A weapon without a body of its own cannot hang on the joint: left off, the joint
    // would hold the holder to the world instead.
    if (holderJoint != nullptr && rb != nullptr) {
        holderJoint->SetConnectedBody(rb);
        holderJoint->SetEnabled(true);
    }

    canUse = false;
    isActive = false;
    isDead = false;
    // Firing waits on this timer through StepCooldown, while cutting waits for DelayActive to set
    // isActive and for meleeTimer to run out.
    timer = kMountDelay;
    meleeTimer = kMountDelay;
    const WeaponManager* manager = WeaponManager::Instance;
    timeOutTimer = manager != nullptr ? (weaponType == 1 ? manager->secondaryTime : manager->primaryTime)
                                      : (weaponType == 1 ? 10.0f : 7.0f);
    isUsingUI = target == "Enemy";
    if (manager != nullptr) ++WeaponManager::Instance->tally.mounts[static_cast<size_t>(type)];
    // A call left from an earlier mount of this pooled weapon must not arm this one early.
    CancelInvoke("DelayActive");
    Invoke("DelayActive", kMountDelay, [this] { DelayActive(); });
    PlayThroughCarrier(reloadSFX);
}

void WeaponAbstract::Update() {
    if (isDead || parent == nullptr) return;
    const float dt = time().deltaTime;
    if (!StepExpiry(dt)) return;
    StepCooldown(dt);
    HoldAngle();
    if (tip != nullptr) StepMelee(dt, *tip);
}

bool WeaponAbstract::StepExpiry(float dt) {
    if (timeOutTimer > 0.0f) timeOutTimer -= dt;
    // The HUD never shows less than nothing left, and the weapon goes on the frame its
    // time is up rather than one frame later.
    if (timeOutTimer < 0.0f) timeOutTimer = 0.0f;
    if (isUsingUI && GameUI::Instance != nullptr)
        GameUI::Instance->UpdateWeaponTimer(weaponType, timeOutTimer);
    if (timeOutTimer > 0.0f) return true;
    // Marking it dead first does not block the drop, since Dispose returns early only when parent
    // is null as well. The carrier is kept in a local because a drop clears parent.
    isDead = true;
    BikeControllerAbstract* carrier = parent;
    carrier->Dispose(weaponType);
    // Not in the slot it names (it never should be): it still must not stay mounted.
    if (parent != nullptr) Dispose();
    return false;
}

// The frame that brings the timer to zero does not arm the weapon; the next one does, and loads
// the timer with the delay for the following shot. Clearing canUse is then enough to start a new
// wait.
void WeaponAbstract::StepCooldown(float dt) {
    if (canUse) return;
    if (timer > 0.0f) {
        timer -= dt;
    } else {
        canUse = true;
        timer = delay;
    }
}

// Set again on each step, because collisions and the joint could otherwise turn the body between
// frames.
void WeaponAbstract::HoldAngle() {
    if (rb == nullptr) return;
    rb->SetRotation(rotation);
    rb->SetAngularVelocity(0.0f);
}

void WeaponAbstract::StepMelee(float dt, const engine::Transform& at) {
    if (!isActive || meleeDamage <= 0.0f) return;
    if (meleeTimer > 0.0f) {
        meleeTimer -= dt;
        return;
    }
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    if (physics == nullptr) return;
    const int found =
        physics->OverlapCircleAll(at.position().xy(), meleeDistance, objs.data(), kMeleeResults, meleeMask);
    bool hit = false;
    for (int i = 0; i < found; ++i) {
        engine::Collider2D* other = objs[static_cast<size_t>(i)];
        if (!other->CompareTag(bodyTag_)) continue;
        if (auto* rider = other->GetComponentInParent<BikeControllerAbstract>()) {
            rider->OnDamaged(this, at.gameObject(), meleeDamage, false, false, false);
        }
        // The wait starts on a touch, so without one the test runs again next frame. A weapon with
        // base damage cuts again after 0.2 s; one whose base damage is zero has no shots to pace,
        // so its delay paces the cuts.
        meleeTimer = baseDamage != 0.0f ? 0.2f : delay;
        hit = true;
    }
    // One use is counted per cutting step, however many colliders were touched.
    if (!hit) return;
    if (WeaponManager* manager = WeaponManager::Instance) ++manager->tally.uses[static_cast<size_t>(type)];
    OnMeleeHit();
}

void WeaponAbstract::Trigger() {
    const bool ready = canUse;
    Use();
    // A shot is recognised by canUse going from true to false, so a Use that fires must clear it
    // to be counted.
    if (ready && !canUse && WeaponManager::Instance != nullptr)
        ++WeaponManager::Instance->tally.uses[static_cast<size_t>(type)];
}

void WeaponAbstract::Dispose() {
    if (parent == nullptr && isDead) return;  // dropped already: one toss per drop
    Drop(true);
}

void WeaponAbstract::Drop(bool toss) {
    Init();
    // Off the holder first: a dropped weapon left on its joint would dangle from the bike.
    Release();
    if (rb != nullptr) {
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(Rand().Range(-dropSpin, dropSpin));
        if (toss) rb->AddForce({0.0f, dropImpulse}, engine::ForceMode2D::Impulse);
    }
    if (box != nullptr) box->isTrigger = false;
    SetLayerRecursively(gameObject(), GameLayers::Dispose);
    isActive = false;
    isDead = true;
    // Played before parent is cleared, as the carrier is what plays the sound.
    if (disposeSFX != nullptr && parent != nullptr) parent->PlaySFX(disposeSFX);
    parent = nullptr;
    droppedAt_ = time().time;
}

bool WeaponAbstract::IsActive() const { return gameObject()->activeInHierarchy(); }

void WeaponAbstract::Deactive() {
    Init();
    Release();
    gameObject()->SetActive(false);
    canUse = false;
    isActive = false;
    parent = nullptr;
    isDead = true;
    if (rb != nullptr) {
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
    }
    _transform->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // Its last carrier forgets it, so a rider that died holding it cannot reach it once
    // the manager hands it to someone else.
    if (lastCarrier_ != nullptr) {
        // Slots are matched by pointer, so a newer weapon in the same slot stays.
        for (WeaponAbstract*& held : lastCarrier_->weapons) {
            if (held == this) held = nullptr;
        }
        lastCarrier_ = nullptr;
    }
    OnReset();
}

void WeaponAbstract::Release() {
    if (holderJoint_ == nullptr) return;
    // A joint that has since been given another body is left alone. Otherwise it is switched off
    // before its body is cleared, so it is never enabled with nothing attached.
    if (holderJoint_->connectedBody() == rb) {
        holderJoint_->SetEnabled(false);
        holderJoint_->SetConnectedBody(nullptr);
    }
    holderJoint_ = nullptr;
}

// Unit vector in the track plane from shootPos to tip: an offset of (3, 4) gives (0.6, 0.8).
// Missing or coinciding points give world +x, which also avoids dividing by zero.
Vector3 WeaponAbstract::GetDirection() const {
    if (tip == nullptr || shootPos == nullptr) return {1.0f, 0.0f, 0.0f};
    const Vector3 d = tip->position() - shootPos->position();
    const float length = d.xy().Magnitude();
    return length > 0.0f ? Vector3{d.x / length, d.y / length, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
}

void WeaponAbstract::SetLayerRecursively(engine::GameObject* obj, int newLayer) {
    obj->layer = newLayer;
    for (engine::Transform* child : obj->transform().children())
        SetLayerRecursively(child->gameObject(), newLayer);
}

BulletAbstract* WeaponAbstract::Launch(BulletType kind, float damage, float power) {
    BulletManager* bullets = BulletManager::Instance;
    if (bullets == nullptr) return nullptr;
    BulletAbstract* bullet = bullets->Get(kind);
    if (bullet == nullptr) return nullptr;
    bullet->SetUp(damage);
    bullet->firedBy = static_cast<int>(type);
    const Vector3 d = GetDirection();
    const Vector3 from = tip != nullptr ? tip->position() : transform()->position();
    // The direction has length 1, so power is the launch speed: (0.6, 0.8) at power 10 gives (6,
    // 8). Without a tip the bullet starts at the weapon's origin.
    bullet->Launch(from, {d.x * power, d.y * power, 0.0f}, target);
    return bullet;
}

void WeaponAbstract::PlayThroughCarrier(const engine::AudioClip* clip) const {
    if (parent != nullptr && clip != nullptr) parent->PlaySFX(clip);
}

}  // namespace game
