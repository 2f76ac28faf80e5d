#include "game/combat/BulletAbstract.hpp"

#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/combat/BulletManager.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/RiderTags.hpp"
#include "game/riders/BikeControllerAbstract.hpp"
#include "game/ui/SettingPanel.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

void BulletAbstract::Init() {
    if (isInit) return;
    _transform = transform();
    rb = GetComponent<engine::Rigidbody2D>();
    collider_ = GetComponent<engine::Collider2D>();
    isInit = true;
}

void BulletAbstract::SetUp(float damage) {
    Init();
    baseDamage = damage;
    Active();
    // A stuck or burst projectile left the simulation; every flight starts as a free body.
    if (rb != nullptr) {
        rb->SetSimulated(true);
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
}

void BulletAbstract::OnTriggerEnter2D(engine::Collider2D* other) { OnHit(other); }

bool BulletAbstract::IsActive() const { return gameObject()->activeInHierarchy(); }

void BulletAbstract::SetParent(engine::Transform* parent) { transform()->SetParent(parent, true); }

void BulletAbstract::Launch(Vector3 from, Vector3 direction, const std::string& targetTag) {
    Init();
    isDead = false;
    target = targetTag;
    const Vector2 push = direction.xy();
    const float angle =
        push.SqrMagnitude() > 0.0f ? std::atan2(push.y, push.x) * engine::Mathf::Rad2Deg : 0.0f;
    // Moving the transform teleports the body there before the next step.
    _transform->SetPositionAndRotation(from, angle);
    flightTimer_ = lifetime;
    if (rb == nullptr) return;
    rb->SetVelocity({0.0f, 0.0f});
    rb->SetAngularVelocity(0.0f);
    rb->AddForce(push, engine::ForceMode2D::Impulse);
}

void BulletAbstract::Active() { gameObject()->SetActive(true); }

void BulletAbstract::Deactive() {
    isDead = true;
    // A burst projectile hides itself a while after it went off; when something puts it
    // away earlier (the level ends) that call must not hide its next flight.
    CancelInvoke("Deactive");
    isReleasing_ = true;
    if (manager != nullptr) {
        manager->Release(this);
    } else {
        gameObject()->SetActive(false);
    }
    isReleasing_ = false;
}

void BulletAbstract::OnDisable() {
    // Hidden some other way (the rider or ground it sticks in was switched off): it is
    // spent, and free for the next shot.
    if (isReleasing_ || manager == nullptr || scene().isTearingDown()) return;
    isDead = true;
    isReleasing_ = true;
    manager->Release(this);
    isReleasing_ = false;
}

BikeControllerAbstract* BulletAbstract::RiderOf(const engine::Collider2D* collider) {
    return collider != nullptr ? collider->GetComponentInParent<BikeControllerAbstract>() : nullptr;
}

void BulletAbstract::PlayEffect(int index, Vector3 pos) {
    if (EffectManager* effects = EffectManager::Instance) {
        if (EffectAbstract* e = effects->Get(index)) e->Active(pos);
    }
}

bool BulletAbstract::IsSfxOn() {
    return SettingPanel::Instance == nullptr || SettingPanel::Instance->isSFXEnabled;
}

const engine::AudioClip* BulletAbstract::Pick(const std::vector<const engine::AudioClip*>& clips) const {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(Rand().Range(0, static_cast<int>(clips.size())))];
}

engine::PhysicsWorld* BulletAbstract::Physics() {
    if (physics_ == nullptr) physics_ = scene().GetSystem<engine::PhysicsWorld>();
    return physics_;
}

bool BulletAbstract::IsTouchingHeadOf(const BikeControllerAbstract& rider) const {
    const engine::Transform* head = rider.parts.Part(FigurePart::Head);
    if (head == nullptr || collider_ == nullptr) return false;
    const engine::Collider2D* skull = head->gameObject()->GetComponent<engine::Collider2D>();
    return skull != nullptr && RiderTags::IsHead(skull->gameObject()->tag, target) &&
           collider_->IsTouching(*skull);
}

void BulletAbstract::TurnToVelocity() {
    if (rb == nullptr) return;
    const Vector2 v = rb->velocity();
    if (v.SqrMagnitude() < 1e-6f) return;
    // Turned on the body inside the physics step, so the drawn flight stays smooth; a spin
    // would only swing its nose off the line between two turns.
    rb->SetAngularVelocity(0.0f);
    rb->SetRotation(std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg);
}

bool BulletAbstract::CountFlight() {
    if (flightTimer_ <= 0.0f) return true;
    flightTimer_ -= time().deltaTime;
    return flightTimer_ <= 0.0f;
}

}  // namespace game
