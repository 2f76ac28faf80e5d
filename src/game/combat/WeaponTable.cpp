/*
 * Describes the whole weapons record as a field table: a few shared numbers, then a "kinds" group
 * with one nested object per weapon kind. The kKinds array ties a kind's value to its member, and
 * both the table rows and the Kind accessors go through it, so its order has to match `Weapon`.
 */
#include "game/combat/WeaponTable.hpp"

#include <array>
#include <string>

namespace game {

namespace {

using T = WeaponTable;

// The record's kinds in `Weapon` order.
constexpr std::array<WeaponKindTuning T::*, kWeaponKindCount> kKinds = {
    &T::submachineGun, &T::crossbow, &T::saw,           &T::knife,    &T::rocketLauncher, &T::mineLauncher,
    &T::mlg,           &T::laserGun, &T::laserLightGun, &T::frostGun, &T::flameThrower,   &T::poisonGun,
};

// Pairs each kind's name, member and own table by the same index. A new kind thus needs its member
// pointer at the matching place in kKinds, or its values would land in another kind's record.
const engine::FieldTable<WeaponTable>& KindsTable() {
    using F = engine::FieldTable<WeaponTable>;
    static const F table = [] {
        std::vector<F::Field> rows;
        for (int i = 0; i < kWeaponKindCount; ++i) {
            const auto kind = static_cast<Weapon>(i);
            rows.push_back(F::Object(std::string(WeaponName(kind)), kKinds[static_cast<size_t>(i)],
                                     WeaponKindTuning::Fields(kind), "Template values of the kind"));
        }
        return F("WeaponKinds", "Every weapon kind's template values, by the kind's name.", std::move(rows));
    }();
    return table;
}

}  // namespace

// The defaults given here are the only ones: the constructor fills a new record from this table,
// so a member without a row keeps its plain initialiser. Built on the first call and shared
// afterwards.
const engine::FieldTable<WeaponTable>& WeaponTable::Fields() {
    using F = engine::FieldTable<WeaponTable>;
    static const F table(
        "WeaponTable", "Weapons, their pickups and every kind's template values.",
        {
            F::Number("primaryTime", &T::primaryTime, 7.0f, {0.1f, 600.0f}, "s",
                      "How long a weapon in the front slot lasts before it is dropped"),
            F::Number("secondaryTime", &T::secondaryTime, 10.0f, {0.1f, 600.0f}, "s",
                      "How long a weapon in the rear slot lasts"),
            F::Number("dropImpulse", &T::dropImpulse, 2.5f, {0.0f, 100.0f}, "N*s",
                      "Upward toss of a dropped weapon"),
            F::Number("dropSpin", &T::dropSpin, 50.0f, {0.0f, 3600.0f}, "degrees/s",
                      "A dropped weapon tumbles at up to this spin, either way"),
            F::Number("pickupGreyTime", &T::pickupGreyTime, 0.6f, {0.0f, 60.0f}, "s",
                      "A pickup that served a rider is greyed out this long"),
            F::Number("gasForgetTime", &T::gasForgetTime, 0.5f, {0.0f, 60.0f}, "s",
                      "A gas pickup refuels the same rider again after this long"),
            F::Number("poolSize", &T::poolSize, 3, {1, 64}, "",
                      "Weapons of each kind made when the game starts; more only when all are mounted"),
            F::Group("kinds", KindsTable(), "Every kind's template values, by the kind's name"),
            F::Notes("doc"),
        });
    return table;
}

const WeaponKindTuning& WeaponTable::Kind(Weapon kind) const {
    // Index 1, for example, picks the crossbow member of this very record. There is no range
    // check, so `kind` must be a real kind.
    return this->*kKinds[static_cast<size_t>(kind)];
}
WeaponKindTuning& WeaponTable::Kind(Weapon kind) { return this->*kKinds[static_cast<size_t>(kind)]; }

}  // namespace game
