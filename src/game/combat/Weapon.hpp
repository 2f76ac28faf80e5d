#pragma once

namespace game {

// Weapon kinds; the value indexes the weapon templates.
enum class Weapon {
    SubmachineGun = 0,
    Crossbow = 1,
    Saw = 2,
    Knife = 3,
    RocketLauncher = 4,
    MineLauncher = 5,
    MLG = 6,
    LaserGun = 7,
    LaserLightGun = 8,
    FrostGun = 9,
    FlameThrower = 10,
    PoisonGun = 11,
};

inline constexpr int kWeaponKindCount = 12;

}  // namespace game
