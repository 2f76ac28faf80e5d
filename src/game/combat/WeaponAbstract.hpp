#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"
#include "game/combat/BulletType.hpp"
#include "game/combat/Weapon.hpp"

namespace engine {
class AudioClip;
class BoxCollider2D;
class Collider2D;
class HingeJoint2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class BikeControllerAbstract;
class BulletAbstract;

// Base of every weapon kind. A weapon is a body of its own: mounted, it hangs on one of
// its rider's holder joints as a trigger on layer "Weapon", held at a world angle every
// frame, and is dropped once its time runs out; dropped, it is solid on layer "Dispose"
// and tumbles down onto the track until the manager hides it.
//
// A rider holds weapons only through SetUp (mount), Use (pull the trigger) and Dispose
// (drop). The kinds differ in Use and in what they add to the per-frame step (Update).
//
// Weapons are pooled by the WeaponManager: one that is hidden (Deactive) may be mounted
// again later, so mounting starts it over from the values its template gave it.
class WeaponAbstract : public engine::Component {
public:
    static constexpr float kMountDelay = 0.1f;  // before a new weapon fires and cuts
    static constexpr int kMeleeResults = 10;

    engine::Transform* _transform = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    BikeControllerAbstract* parent = nullptr;  // the carrier; nullptr while unmounted or dropped
    engine::Transform* tip = nullptr;          // muzzle or blade end
    engine::Transform* shootPos = nullptr;     // behind the tip: fire from shootPos towards tip
    engine::Transform* holder = nullptr;       // the holder joint's object
    float baseDamage = 10.0f;
    float meleeDamage = 2.0f;
    float delay = 0.2f;
    int weaponType = 0;  // the slot it mounts in: 0 primary, 1 secondary
    bool canUse = false;
    bool isActive = false;  // the tip cuts
    bool isDead = true;     // expired, dropped or hidden; so is a weapon not yet mounted
    std::string target = "Player";
    uint32_t meleeMask = 0;
    float meleeDistance = 0.3f;
    float timeOutTimer = 0.0f;
    bool isUsingUI = false;  // the carrier is the player: the HUD shows the time left
    float rotation = 5.0f;   // world angle the body is held at, degrees
    Weapon type = Weapon::SubmachineGun;
    const engine::AudioClip* shootSFX = nullptr;
    const engine::AudioClip* reloadSFX = nullptr;
    const engine::AudioClip* disposeSFX = nullptr;
    bool isInit = false;
    float timer = 0.0f;  // cool-down left
    float meleeTimer = 0.1f;
    std::array<engine::Collider2D*, kMeleeResults> objs{};
    std::vector<BikeControllerAbstract*> bikes;

    engine::BoxCollider2D* box = nullptr;
    // How a drop tosses the weapon (content/weapons.json).
    float dropImpulse = 2.5f;
    float dropSpin = 50.0f;

    virtual void Init();
    // Mounts on `rider` at the holder joint `holderJoint`, hurting riders of side `targetTag`.
    virtual void SetUp(BikeControllerAbstract* rider, engine::HingeJoint2D* holderJoint,
                       const std::string& targetTag);
    virtual void Use() = 0;
    // Pulls the trigger (Use), counting a shot in the manager's tally when one went off.
    void Trigger();
    // Drops the weapon: off the holder, solid, tossed up and tumbling.
    virtual void Dispose();
    // The per-frame step: expiry, cool-down, the held angle and the tip's touch.
    void Update() override;
    virtual void OnMeleeHit() {}

    bool IsActive() const;
    // Hides the weapon and forgets its carrier; it is free for the manager to hand out.
    void Deactive();
    engine::Vector3 GetDirection() const;
    void DelayActive() { isActive = true; }
    static void SetLayerRecursively(engine::GameObject* obj, int newLayer);

    // The rider that last carried it (still set after a drop), and when it was dropped.
    BikeControllerAbstract* lastCarrier() const { return lastCarrier_; }
    double droppedAt() const { return droppedAt_; }
    engine::HingeJoint2D* holderJoint() const { return holderJoint_; }

protected:
    // Pieces of the per-frame step, for kinds that replace it.
    // Counts the lifetime down; false when it ran out and the carrier dropped the weapon.
    bool StepExpiry(float dt);
    void StepCooldown(float dt);
    void HoldAngle();
    // The touch of the weapon at `at`, reported on `obj`.
    void StepMelee(float dt, const engine::Transform& at);
    // What the weapon hurts: "Body" + target.
    const std::string& bodyTag() const { return bodyTag_; }
    // The first half of a drop, shared by the kinds that finish it their own way.
    void Drop(bool toss);
    // Takes a projectile of `kind` and sends it from the tip along the firing direction;
    // nullptr when there is none to take.
    BulletAbstract* Launch(BulletType kind, float damage, float power);
    // What a kind keeps between uses goes back to its start; called when hidden.
    virtual void OnReset() {}
    // The carrier plays `clip` (it respects the sound switch); nothing without a carrier.
    void PlayThroughCarrier(const engine::AudioClip* clip) const;

private:
    void Release();

    // The template's values, taken before the first mount: every mount starts from them.
    float templateDamage_ = 0.0f;
    float templateMelee_ = 0.0f;
    float templateRotation_ = 0.0f;
    std::string bodyTag_ = "BodyPlayer";  // what the tip hurts: "Body" + target
    engine::HingeJoint2D* holderJoint_ = nullptr;
    BikeControllerAbstract* lastCarrier_ = nullptr;
    double droppedAt_ = 0.0;
};

}  // namespace game
