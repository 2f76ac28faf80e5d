#include "game/combat/RotateMeleeWeapon.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/combat/Hook.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

void RotateMeleeWeapon::SetUp(BikeControllerAbstract* rider, engine::HingeJoint2D* holderJoint,
                              const std::string& targetTag) {
    // Free of the track before it is shown on the bike.
    if (hook != nullptr) hook->ResetHook();
    WeaponAbstract::SetUp(rider, holderJoint, targetTag);
}

void RotateMeleeWeapon::Update() {
    // Per second rather than per frame, so the blade looks the same at any refresh rate.
    if (knife != nullptr) knife->SetLocalRotation(knife->localRotation() + rotateSpeed * time().deltaTime);
    WeaponAbstract::Update();
}

void RotateMeleeWeapon::OnMeleeHit() {
    if (parent == nullptr || hitSFX.empty()) return;
    parent->PlaySFX(hitSFX[static_cast<size_t>(Rand().Range(0, static_cast<int>(hitSFX.size())))]);
}

void RotateMeleeWeapon::OnReset() {
    if (hook != nullptr) hook->ResetHook();
}

}  // namespace game
