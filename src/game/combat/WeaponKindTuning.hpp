#pragma once

#include "engine/content/FieldTable.hpp"
#include "engine/core/Vector2.hpp"
#include "game/combat/Weapon.hpp"

namespace game {

// The template values of one weapon kind, from its object in content/weapons.json.
// Every kind reads the same record through a table of its own: the table holds only
// the keys that kind uses (a "chargeTime" on the submachine gun is refused) and that
// kind's defaults, so Fields(kind) is where a kind's shipped numbers live.
//
// Damage values are factors of the carrier's own damage (a rider's `baseDamage`):
// a rider of damage 20 firing a gun of baseDamage 0.6 fires shots worth 12 in all.
struct WeaponKindTuning {
    int slot = 0;              // 0 front (primary, fires ahead), 1 rear (secondary, fires behind)
    float baseDamage = 0.0f;   // what it fires, times the carrier's damage
    float meleeDamage = 0.0f;  // what its tip does by touch, times the carrier's damage
    float delay = 0.0f;        // cool-down after a use, s
    float meleeDistance = 0.0f;
    float mass = 0.0f;       // of the weapon's body: a drop tosses a light one higher
    float restAngle = 0.0f;  // world angle the weapon is held at until a shot tilts it
    float power = 0.0f;      // launch impulse of a projectile
    int shots = 1;           // per burst
    float spacing = 0.0f;    // between the shots of a burst, real s
    float angleMin = 0.0f;   // a shot tilts the weapon to a world angle in [angleMin, angleMax]
    float angleMax = 0.0f;
    float chargeTime = 0.0f;   // laser: charge before the beam
    float beamTime = 0.0f;     // laser: how long the beam burns
    float beamLength = 0.0f;   // laser: reach of the beam
    float flameTime = 0.0f;    // flame thrower: burns on this long after the trigger lets go
    engine::Vector2 flameBox;  // flame thrower: what the flame reaches around the muzzle
    float spinSpeed = 0.0f;    // saw and knife: blade spin, degrees per second

    // The table of `kind`: its keys and its defaults.
    static const engine::FieldTable<WeaponKindTuning>& Fields(Weapon kind);
    // A record holding `kind`'s defaults.
    static WeaponKindTuning Defaults(Weapon kind);
};

}  // namespace game
