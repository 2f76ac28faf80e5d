#pragma once

#include <array>

#include "game/profile/Equipment.hpp"

namespace game {

struct UpgradeConfig;

// Turns the worn pieces and the upgrade levels in the profile into the rider's
// Health, Damage and Speed. Totals are worked out on every call; nothing is cached.
struct CharacterProperties {
    int maxHealth = 1000;
    int maxDamage = 500;
    float maxSpeed = 5.0f;
    int defaultHealth = 100;
    int defaultDamage = 20;
    float defaultSpeed = 3.0f;
    std::array<const Equipment*, kEquipmentTypeCount> currentEquipments{};
    int levelOfHealth = 0;
    int levelOfDamage = 0;
    int levelOfSpeed = 0;
    int health = 0;
    // The upgrade table the by-level values come from (the player rider's own).
    const UpgradeConfig* upgradeConfig = nullptr;

    void Init();
    void OnUpgrade() { Init(); }
    void SetEquipment(const Equipment& equipment);

    int HealthByLevel() const;
    int DamageByLevel() const;
    float SpeedByLevel() const;
    int HealthByEquipment(int except) const;
    int DamageByEquipment(int except) const;
    float SpeedByEquipment(int except) const;
    int GetHealthByEquipment(int slot) const;
    float GetSpeedByEquipment(int slot) const;
    int healthTotal() const { return HealthByEquipment(-1) + HealthByLevel(); }
    int damageTotal() const { return DamageByEquipment(-1) + DamageByLevel(); }
    float speedTotal() const { return SpeedByEquipment(-1) + SpeedByLevel(); }

private:
    int HealthBonus(const Equipment& e) const;
    int DamageBonus(const Equipment& e) const;
    float SpeedBonus(const Equipment& e) const;
};

}  // namespace game
