#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"
#include "game/combat/BulletType.hpp"

namespace engine {
class AudioClip;
class Collider2D;
class PhysicsWorld;
class Rigidbody2D;
}  // namespace engine

namespace game {

class BikeControllerAbstract;
class BulletManager;

// Base of every pooled projectile: a body with a trigger, launched by one impulse, that
// decides on each trigger contact whether it hurts a rider, sticks, bounces off a shield
// or bursts. A weapon fires one in three calls, in this order:
//   BulletAbstract* b = BulletManager::Instance->Get(type);
//   b->SetUp(damage);
//   b->Launch(tipPosition, direction * power, target);
// Once spent it is hidden, which hands it back to its pool.
class BulletAbstract : public engine::Component {
public:
    engine::Transform* _transform = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    float baseDamage = 10.0f;
    std::string target = "Player";  // side tag of the riders it hurts
    bool isDead = false;
    bool isInit = false;
    // Given by the pool that made it.
    BulletType type = BulletType::Bullet;
    BulletManager* manager = nullptr;
    // Seconds of flight before a projectile that met nothing is put away (the arrow's
    // and dart's life, the mine's fuse), from the kind's tuning.
    float lifetime = 5.0f;

    virtual void SetUp(float damage);
    // Only entries count, not staying: each contact is judged once.
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // The kind's contact rule.
    virtual void OnHit(engine::Collider2D* other) = 0;

    [[nodiscard]] bool IsActive() const;
    void Init();
    void SetParent(engine::Transform* parent);
    void Launch(engine::Vector3 from, engine::Vector3 direction, const std::string& targetTag);
    void Active();
    void Deactive();

    void OnDisable() override;

protected:
    // The rider a rider-tagged collider belongs to.
    static BikeControllerAbstract* RiderOf(const engine::Collider2D* collider);
    static void PlayEffect(int index, engine::Vector3 pos);
    static bool IsSfxOn();
    const engine::AudioClip* Pick(const std::vector<const engine::AudioClip*>& clips) const;
    engine::PhysicsWorld* Physics();
    // A rider's bike, limbs and head can all enter in one physics step, in no set order:
    // a projectile that reaches the head by the end of that step hit the head.
    [[nodiscard]] bool IsTouchingHeadOf(const BikeControllerAbstract& rider) const;
    // Turns the projectile nose first along its velocity (any way it flies).
    void TurnToVelocity();
    // Counts the flight down by the frame time; true once it is over.
    bool CountFlight();

    float flightTimer_ = 0.0f;

private:
    engine::PhysicsWorld* physics_ = nullptr;
    engine::Collider2D* collider_ = nullptr;
    bool isReleasing_ = false;
};

}  // namespace game
