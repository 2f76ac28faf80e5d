#pragma once

#include <string>

#include "engine/core/Scene.hpp"
#include "game/combat/Weapon.hpp"

namespace game {

struct GameContent;
class WeaponManager;

// Builds the weapons and their pickups from content: each kind's body, collider, art,
// muzzle and tip, sounds and particles from content/art.json, sounds.json and
// effects.json, its numbers from content/weapons.json.
//
// A weapon's origin is where it hangs on the holder. Front weapons point along +x,
// rear ones (the kinds whose slot is 1) along -x, so every kind fires from shootPos
// towards its tip.
class WeaponBuilder {
public:
    // A template building one weapon of `kind`. `content` must outlive the scene.
    static engine::Template Make(Weapon kind, const GameContent& content);
    // Gives `manager` a template per kind and the lifetimes and pool size of the content.
    static void Stock(WeaponManager& manager, const GameContent& content);

    struct PickupOptions {
        bool isGas = false;
        bool isHealth = false;
        Weapon weapon = Weapon::SubmachineGun;  // for a weapon pickup
    };
    // A pickup under `parent`, at its origin.
    static engine::GameObject* BuildPickup(engine::Scene& scene, engine::GameObject* parent,
                                           const GameContent& content, const PickupOptions& options);
    // The art name of a kind's picture ("weapon_Saw").
    static std::string SpriteName(Weapon kind);
};

}  // namespace game
