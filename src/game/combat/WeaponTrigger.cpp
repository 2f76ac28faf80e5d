/*
 * Runs a pickup on the track: it shows a picture and a glow, serves a living rider that touches
 * it, then greys out for a while. OnTriggerStay2D filters the contact, Serve gives fuel, health or
 * a weapon, and Deactive shuts the pickup and schedules its return. `canUse` gates contacts, while
 * `list` remembers the riders that gas and health have served. Register ties the three pickup
 * kinds to their level object names.
 */
#include "game/combat/WeaponTrigger.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/JsonReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/combat/WeaponAbstract.hpp"
#include "game/combat/WeaponBuilder.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/flow/Controller.hpp"
#include "game/flow/LevelObjectRegistry.hpp"
#include "game/riders/BikeControllerAbstract.hpp"

namespace game {

void WeaponTrigger::Awake() {
    // A pickup rarely serves more than the riders of one race: no growth mid-race.
    list.reserve(8);
}

// The kind flags and sprites must be set before this call, since UpdateView reads them to choose
// the picture.
void WeaponTrigger::SetUp() {
    UpdateView();
    Active();
}

void WeaponTrigger::UpdateView() {
    const auto kind = static_cast<size_t>(weaponType);
    const Controller* controller = Controller::Instance;
    const engine::Sprite* picture = nullptr;
    // The controller's previews come first; the pickup's own icons serve when there is no
    // controller or its list is too short. With neither, the picture stays null.
    if (controller != nullptr && kind < controller->weaponPreviews.size()) {
        picture = controller->weaponPreviews[kind];
    } else if (kind < previewIcons.size()) {
        picture = previewIcons[kind];
    }
    const engine::Sprite* glow = lightSprites[isSecondary ? 1 : 0];
    // Gas is tested before health, here and in Serve, so a pickup with both flags looks and acts
    // like gas.
    if (isGas) {
        picture = boosterSprite;
        glow = lightSprites[2];
    } else if (isHealth) {
        picture = healthSprite;
        glow = lightSprites[1];
    }
    if (previewSR != nullptr) {
        previewSR->sprite = picture;
        previewSR->transform()->SetRotation(0.0f);
    }
    if (lightSR != nullptr) lightSR->sprite = glow;
}

void WeaponTrigger::Active() {
    // Set before the early return, so a pickup without a picture can still be used.
    canUse = true;
    if (previewSR == nullptr) return;
    // Only the alpha changes on the picture, but the glow takes the picture's whole colour.
    const engine::Color c = previewSR->color.WithAlpha(1.0f);
    previewSR->color = c;
    if (lightSR != nullptr) lightSR->color = c;
}

void WeaponTrigger::Deactive() {
    canUse = false;
    if (previewSR != nullptr) {
        const engine::Color c = previewSR->color.WithAlpha(0.2f);
        previewSR->color = c;
        if (lightSR != nullptr) lightSR->color = c;
    }
    // Scheduled outside the picture check, so a pickup without one comes back too.
    Invoke("DelayActive", greyTime, [this] { DelayActive(); });
}

void WeaponTrigger::Update() {
    // The picture bobs and the glow turns slowly: a pickup should catch the eye.
    bob_ += time().deltaTime;
    if (previewSR != nullptr) {
        engine::Transform* t = previewSR->transform();
        // The height swings 0.08 either side of the parent's origin, one swing taking 2 * pi / 3,
        // about 2.1 s. The position is written whole each frame, so an offset set elsewhere would
        // be lost.
        t->SetLocalPosition({0.0f, 0.08f * std::sin(bob_ * 3.0f), 0.0f});
    }
    if (lightSR != nullptr) lightSR->transform()->SetLocalRotation(bob_ * 40.0f);
}

void WeaponTrigger::OnTriggerStay2D(engine::Collider2D* other) {
    if (!canUse || other == nullptr) return;
    if (!other->CompareTag("Player") && !other->CompareTag("Enemy")) return;
    // The collider may sit on a part of the bike, so the rider is looked up through its parents.
    auto* rider = other->GetComponentInParent<BikeControllerAbstract>();
    if (rider == nullptr || rider->isDead) return;
    Serve(*rider);
    // Follows every Serve, even one that gave nothing because the rider was already on the list.
    Deactive();
}

// Gas and health go to a rider not yet on the list; a weapon pickup does not consult it.
void WeaponTrigger::Serve(BikeControllerAbstract& rider) {
    const bool served = std::find(list.begin(), list.end(), &rider) != list.end();
    if (isGas) {
        if (served) return;
        rider.UseBooster(3);
        list.push_back(&rider);
        // Lets the same rider refuel later. The health branch schedules no such call, so its entry
        // outlasts gasForgetTime.
        Invoke("ClearList", gasForgetTime, [this] { ClearList(); });
        return;
    }
    if (isHealth) {
        if (served) return;
        rider.UseBooster(4);
        list.push_back(&rider);
        return;
    }
    const int slot = isSecondary ? 1 : 0;
    WeaponAbstract* held = rider.weapons[static_cast<size_t>(slot)];
    WeaponManager* manager = WeaponManager::Instance;
    // The same kind again: the one held gets its time back (one already dropped is no
    // weapon to refresh, so the rider gets a new one).
    if (held != nullptr && held->type == weaponType && !held->isDead) {
        // Sets the full lifetime rather than adding to what is left: with 7 s for slot 0, a gun
        // with 2 s to go is back at 7, not 9. Without a manager the timer stays as it is.
        held->timeOutTimer = manager != nullptr ? manager->LifetimeOf(slot) : held->timeOutTimer;
        return;
    }
    if (manager != nullptr) rider.AttachWeapon(manager->Get(static_cast<int>(weaponType)));
}

// --- level objects ------------------------------------------------------------------------

namespace {

// What a level entry yields once parsed. Gas and health share the type but keep its default, as
// they have no keys to read.
struct PickupDef {
    Weapon weapon = Weapon::SubmachineGun;
};

enum class PickupKind { Weapon, Gas, Health };

engine::GameObject* BuildPickup(const LevelObjectRegistry::Site& site, const LevelData::Object& object,
                                PickupKind kind, Weapon weapon) {
    WeaponBuilder::PickupOptions options;
    options.isGas = kind == PickupKind::Gas;
    options.isHealth = kind == PickupKind::Health;
    options.weapon = weapon;
    engine::GameObject* pickup = WeaponBuilder::BuildPickup(site.scene, site.round, site.content, options);
    // The builder leaves the pickup at its parent's origin, so it is moved here. The level
    // position is therefore relative to the round object.
    pickup->transform().SetLocalPosition({object.position.x, object.position.y, 0.0f});
    return pickup;
}

}  // namespace

// Each kind is added as a name, its allowed keys, a parser and a builder; the parser's PickupDef
// is what the builder receives.
void WeaponTrigger::Register(LevelObjectRegistry& registry) {
    registry.Add<PickupDef>(
        "weaponPickup", {"weapon"},
        [](const engine::JsonReader& entry) {
            PickupDef def;
            // The key is required, so a weapon pickup that names no weapon does not fall back on
            // the submachine gun.
            def.weapon = entry.ReqEnum<Weapon>("weapon", kWeaponNames);
            return def;
        },
        [](const LevelObjectRegistry::Site& site, const LevelData::Object& object, const PickupDef& def) {
            return BuildPickup(site, object, PickupKind::Weapon, def.weapon);
        });
    registry.Add<PickupDef>(
        "gasPickup", {}, [](const engine::JsonReader&) { return PickupDef{}; },
        [](const LevelObjectRegistry::Site& site, const LevelData::Object& object, const PickupDef&) {
            return BuildPickup(site, object, PickupKind::Gas, Weapon::SubmachineGun);
        });
    registry.Add<PickupDef>(
        "healthPickup", {}, [](const engine::JsonReader&) { return PickupDef{}; },
        [](const LevelObjectRegistry::Site& site, const LevelData::Object& object, const PickupDef&) {
            return BuildPickup(site, object, PickupKind::Health, Weapon::SubmachineGun);
        });
}

}  // namespace game
