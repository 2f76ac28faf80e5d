#pragma once

#include "engine/content/FieldTable.hpp"
#include "game/combat/Weapon.hpp"
#include "game/combat/WeaponKindTuning.hpp"

namespace game {

// content/weapons.json: how long weapons last, how pickups serve, how a drop tumbles,
// and every kind's template values (WeaponKindTuning, one table per kind). Defaults
// live in the tables only; they serve weapons built without content.
struct WeaponTable {
    float primaryTime{};    // lifetime of a weapon in the front slot
    float secondaryTime{};  // and in the rear slot
    float dropImpulse{};
    float dropSpin{};
    float pickupGreyTime{};
    float gasForgetTime{};
    int poolSize{};
    WeaponKindTuning submachineGun, crossbow, saw, knife, rocketLauncher, mineLauncher, mlg, laserGun,
        laserLightGun, frostGun, flameThrower, poisonGun;

    WeaponTable() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<WeaponTable>& Fields();

    const WeaponKindTuning& Kind(Weapon kind) const;
    WeaponKindTuning& Kind(Weapon kind);
    // Lifetime of a weapon mounted in `slot`.
    float LifetimeOf(int slot) const { return slot == 1 ? secondaryTime : primaryTime; }
};

}  // namespace game
