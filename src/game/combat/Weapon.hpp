#pragma once

#include <array>
#include <string_view>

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

// The kinds' names as content, analytics events and logs spell them, in value order.
inline constexpr std::array<std::string_view, kWeaponKindCount> kWeaponNames = {
    "SubmachineGun", "Crossbow", "Saw",           "Knife",    "RocketLauncher", "MineLauncher",
    "MLG",           "LaserGun", "LaserLightGun", "FrostGun", "FlameThrower",   "PoisonGun",
};

inline constexpr std::string_view WeaponName(Weapon kind) { return kWeaponNames[static_cast<size_t>(kind)]; }

}  // namespace game
