#pragma once

#include <vector>

#include "game/combat/WeaponAbstract.hpp"

namespace game {

class Hook;

// The saw and the knife: a blade that spins on the bike and cuts what its edge touches
// (the tip's touch of the framework); pulling the trigger does nothing.
class RotateMeleeWeapon : public WeaponAbstract {
public:
    engine::Transform* knife = nullptr;  // the spinning blade
    float rotateSpeed = 720.0f;          // degrees per second
    std::vector<const engine::AudioClip*> hitSFX;
    Hook* hook = nullptr;  // a dropped blade may bite into the track

    void SetUp(BikeControllerAbstract* rider, engine::HingeJoint2D* holderJoint,
               const std::string& targetTag) override;
    void Use() override {}
    void Update() override;
    void OnMeleeHit() override;

protected:
    void OnReset() override;
};

}  // namespace game
