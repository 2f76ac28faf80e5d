/*
 * Works out the rider's stats from two sources: a by-level value from the upgrade table and a
 * bonus from each worn piece. Init loads the upgrade levels and worn pieces from the profile, and
 * must run again after either changes there. Percentage bonuses are shares of the by-level value
 * alone, so pieces do not compound one another.
 */
#include "game/profile/CharacterProperties.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Log.hpp"
#include "game/flow/Controller.hpp"
#include "game/profile/PrefInfo.hpp"
#include "game/profile/UpgradeConfig.hpp"

namespace game {

namespace {

// A level outside the table (a profile edited, or written by a version with longer
// tables) counts as the nearest row: past the end is the last level, not no level at all.
std::optional<UpgradeInfo> ByLevel(const UpgradeConfig* config, int row, int level) {
    // Leaving here on an empty row also keeps the clamp below from getting an upper bound of -1,
    // under its lower bound of 0.
    if (config == nullptr || config->GetMaxLevel(row) == 0) return std::nullopt;
    // With 10 rows, a stored level of 12 reads row 9.
    return config->GetByLevel(row, std::clamp(level, 0, config->GetMaxLevel(row) - 1));
}

}  // namespace

void CharacterProperties::Init() {
    levelOfHealth = PrefInfo::GetLevel("Health", 0);
    levelOfDamage = PrefInfo::GetLevel("Damage", 0);
    levelOfSpeed = PrefInfo::GetLevel("Speed", 0);
    // Cleared first, so no piece from an earlier call survives. Without a Controller every slot
    // stays empty and the totals come from the levels alone.
    currentEquipments = {};
    for (int i = 0; i < kEquipmentTypeCount; ++i) {
        const auto type = static_cast<EquipmentType>(i);
        const int id = PrefInfo::GetSelectedEquipment(type);
        currentEquipments[static_cast<size_t>(i)] =
            Controller::Instance != nullptr ? Controller::Instance->GetEquipment(type, id) : nullptr;
        engine::Log::Debug("worn " + ToString(type) + " " + std::to_string(id));
    }
}

void CharacterProperties::SetEquipment(const Equipment& equipment) {
    // Only the address is kept, so the piece must outlive its stay in the slot. Filing it by its
    // own type keeps slot and type in step.
    currentEquipments[static_cast<size_t>(equipment.type)] = &equipment;
}

int CharacterProperties::HealthByLevel() const {
    // Table rows are 0 for health, 1 for speed and 2 for damage, which is not the order of
    // PropertiesType.
    const auto info = ByLevel(upgradeConfig, 0, levelOfHealth);
    return info ? info->value : 0;
}

int CharacterProperties::DamageByLevel() const {
    const auto info = ByLevel(upgradeConfig, 2, levelOfDamage);
    return info ? info->value : 0;
}

float CharacterProperties::SpeedByLevel() const {
    const auto info = ByLevel(upgradeConfig, 1, levelOfSpeed);
    // The table holds speed in tenths as whole numbers: 35 means 3.5.
    return info ? static_cast<float>(info->value) / 10.0f : 0.0f;
}

int CharacterProperties::HealthBonus(const Equipment& e) const {
    if (e.properties.health != 0) return e.properties.health;
    // The cast drops the fraction: 15 percent of a by-level 130 is 19.5 and adds 19.
    return static_cast<int>(e.properties.health2 * static_cast<float>(HealthByLevel()) / 100.0f);
}

int CharacterProperties::DamageBonus(const Equipment& e) const {
    if (e.properties.damage != 0) return e.properties.damage;
    return static_cast<int>(e.properties.damage2 * static_cast<float>(DamageByLevel()) / 100.0f);
}

float CharacterProperties::SpeedBonus(const Equipment& e) const {
    // Speed stays a float, so unlike health and damage its percentage bonus is not cut to a whole
    // number.
    if (e.properties.speed != 0.0f) return e.properties.speed;
    return e.properties.speed2 * SpeedByLevel() / 100.0f;
}

// `except` is the slot number to leave out; -1 matches no slot and sums all of them, as the totals
// do.
int CharacterProperties::HealthByEquipment(int except) const {
    int sum = 0;
    for (const Equipment* e : currentEquipments) {
        if (e != nullptr && static_cast<int>(e->type) != except) sum += HealthBonus(*e);
    }
    return sum;
}

int CharacterProperties::DamageByEquipment(int except) const {
    int sum = 0;
    for (const Equipment* e : currentEquipments) {
        if (e != nullptr && static_cast<int>(e->type) != except) sum += DamageBonus(*e);
    }
    return sum;
}

float CharacterProperties::SpeedByEquipment(int except) const {
    float sum = 0.0f;
    for (const Equipment* e : currentEquipments) {
        if (e != nullptr && static_cast<int>(e->type) != except) sum += SpeedBonus(*e);
    }
    return sum;
}

int CharacterProperties::GetHealthByEquipment(int slot) const {
    // The slot is not range-checked; it must be 0 to kEquipmentTypeCount - 1.
    const Equipment* e = currentEquipments[static_cast<size_t>(slot)];
    return e != nullptr ? HealthBonus(*e) : 0;
}

float CharacterProperties::GetSpeedByEquipment(int slot) const {
    const Equipment* e = currentEquipments[static_cast<size_t>(slot)];
    return e != nullptr ? SpeedBonus(*e) : 0.0f;
}

}  // namespace game
