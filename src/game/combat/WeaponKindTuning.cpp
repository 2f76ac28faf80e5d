/*
 * Holds the shipped numbers of every weapon kind and turns them into one field table per kind.
 * DefaultsOf keeps a record, a summary and a set of use flags for each kind; MakeTable reads the
 * flags to decide which keys and rules the kind's table gets, and takes each default from the
 * record. Fields builds the tables on its first call and hands them out by index, while Defaults
 * copies the record and runs the table's defaults over it. Both caches are function-local statics,
 * so they are ready whichever static initialiser asks first.
 */
#include "game/combat/WeaponKindTuning.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {

// What a kind does beyond mounting, cooling down and cutting with its tip; it decides
// which keys the kind's table holds.
enum Uses : unsigned {
    // The flags are combined with | and tested one by one, so each needs a bit of its own.
    kFires = 1u << 0,   // launches projectiles: power
    kBursts = 1u << 1,  // several shots per use: shots, spacing
    kTilts = 1u << 2,   // a shot tilts the body: angleMin, angleMax
    kBeam = 1u << 3,    // the laser: chargeTime, beamTime, beamLength
    kFlame = 1u << 4,   // the flame thrower: flameTime, flameBox
    kSpins = 1u << 5,   // a spinning blade: spinSpeed
};

// One kind's entry: its flags, the text its table carries and a full record. Fields outside the
// kind's flags stay at the struct's initialisers.
struct KindDefaults {
    unsigned uses;
    const char* summary;
    WeaponKindTuning values;
};

// The shipped numbers of every kind, in `Weapon` order. Front weapons fire ahead at the
// riders the carrier chases, rear ones at those chasing it.
WeaponKindTuning Values(int slot, float damage, float melee, float delay, float reach, float mass) {
    WeaponKindTuning t;
    t.slot = slot;
    t.baseDamage = damage;
    t.meleeDamage = melee;
    t.delay = delay;
    t.meleeDistance = reach;
    t.mass = mass;
    // A shared starting value; a kind that needs another overwrites it after the call, as the
    // frost gun does with -5.
    t.restAngle = 5.0f;
    return t;
}

// Looks the entry up by the kind's numeric value without a range check, so `kind` must lie below
// kWeaponKindCount. The reference points into a static array and stays valid until exit.
const KindDefaults& DefaultsOf(Weapon kind) {
    static const auto table = [] {
        // Each kind needs a set call below: an entry left out would keep a null summary, which
        // MakeTable hands on to the table.
        std::array<KindDefaults, kWeaponKindCount> k{};
        // Writes by the kind's value, so the order of the blocks below does not matter.
        auto set = [&](Weapon w, unsigned uses, const char* summary, WeaponKindTuning v) {
            k[static_cast<size_t>(w)] = {uses, summary, v};
        };
        // By the table's text each shot carries a third: 0.6 / 3 = 0.2 per bullet, so the three
        // bullets add up to 0.6 again. Raising shots alone therefore raises the total, to 1.2 with
        // six.
        WeaponKindTuning smg = Values(0, 0.6f, 0.0f, 0.25f, 0.3f, 0.25f);
        smg.power = 5.0f;
        smg.shots = 3;
        smg.spacing = 0.05f;
        smg.angleMin = -1.0f;
        smg.angleMax = 2.0f;
        set(Weapon::SubmachineGun, kFires | kBursts | kTilts,
            "The submachine gun: a burst of bullets, a third of its damage each.", smg);

        WeaponKindTuning bow = Values(0, 1.5f, 0.0f, 0.7f, 0.3f, 0.25f);
        bow.power = 3.0f;
        // The tilt range starts at the rest angle of 5, so a shot lifts the bow or leaves it
        // there, but does not lower it.
        bow.angleMin = 5.0f;
        bow.angleMax = 10.0f;
        set(Weapon::Crossbow, kFires | kTilts, "The crossbow: one arrow a shot, held tilted up after it.",
            bow);

        // The blades have a baseDamage of 0: what they deal is the tip's touch, in meleeDamage.
        WeaponKindTuning saw = Values(0, 0.0f, 0.5f, 0.2f, 0.45f, 0.3f);
        saw.spinSpeed = 720.0f;
        set(Weapon::Saw, kSpins, "The saw: a spinning blade that cuts what its edge touches.", saw);

        WeaponKindTuning knife = Values(0, 0.0f, 0.35f, 0.15f, 0.35f, 0.2f);
        knife.spinSpeed = 900.0f;
        set(Weapon::Knife, kSpins, "The knife: a whirling blade, lighter and quicker than the saw.", knife);

        WeaponKindTuning rocket = Values(0, 2.5f, 0.0f, 1.2f, 0.3f, 0.35f);
        rocket.power = 10.0f;
        set(Weapon::RocketLauncher, kFires, "The rocket launcher: one rocket a shot.", rocket);

        // With no flags this kind gets the common keys alone. Its table has no power key, so power
        // stays 0.
        WeaponKindTuning mine = Values(1, 2.0f, 0.0f, 2.5f, 0.3f, 0.3f);
        set(Weapon::MineLauncher, 0, "The mine launcher: lays a mine behind the bike.", mine);

        WeaponKindTuning mlg = Values(0, 1.6f, 0.0f, 0.45f, 0.3f, 0.4f);
        mlg.power = 5.0f;
        set(Weapon::MLG, kFires, "The heavy gun: one heavy bullet a shot.", mlg);

        // Here baseDamage counts per hit, at most one every 0.1 s: a rider in the beam for its
        // full 2 s takes about 20 hits, or 20 * 0.25 = 5 times the carrier's damage.
        WeaponKindTuning laser = Values(0, 0.25f, 0.0f, 1.5f, 0.3f, 0.3f);
        laser.chargeTime = 1.1f;
        laser.beamTime = 2.0f;
        laser.beamLength = 15.0f;
        set(Weapon::LaserGun, kBeam,
            "The laser gun: charges, then holds a beam that the ground stops and that hurts every rider in "
            "front of it.",
            laser);

        WeaponKindTuning light = Values(0, 0.9f, 0.0f, 0.6f, 0.3f, 0.25f);
        light.power = 5.0f;
        light.shots = 3;
        // Three bolts leave two gaps, so the burst spans 2 * 0.17 = 0.34 s, shorter than the 0.6 s
        // delay.
        light.spacing = 0.17f;
        light.angleMin = -1.0f;
        light.angleMax = 2.0f;
        set(Weapon::LaserLightGun, kFires | kBursts | kTilts,
            "The light laser: a burst of bolts, a third of its damage each.", light);

        WeaponKindTuning frost = Values(1, 1.0f, 0.0f, 1.5f, 0.3f, 0.3f);
        frost.power = 20.0f;
        frost.restAngle = -5.0f;  // it faces back: this lifts its muzzle
        set(Weapon::FrostGun, kFires, "The frost gun: a bolt that freezes a rider without hurting it.",
            frost);

        // Also a damage per hit: at ten hits a second, 0.1 comes to about the carrier's own damage
        // each second.
        WeaponKindTuning flame = Values(1, 0.1f, 0.0f, 0.2f, 0.3f, 0.3f);
        flame.restAngle = -5.0f;
        flame.flameTime = 0.5f;
        flame.flameBox = {2.0f, 0.7157664f};
        set(Weapon::FlameThrower, kFlame,
            "The flame thrower: burns what is in the flame while the trigger is held, and sets it alight.",
            flame);

        WeaponKindTuning poison = Values(0, 1.2f, 0.0f, 0.5f, 0.3f, 0.2f);
        poison.power = 5.0f;
        // A burst of one keeps the shots and spacing keys and the third per shot, so the dart
        // carries 1.2 / 3 = 0.4. The spacing stays 0, as there is no second shot to wait for.
        poison.shots = 1;
        poison.angleMin = -1.0f;
        poison.angleMax = 3.5f;
        set(Weapon::PoisonGun, kFires | kBursts | kTilts,
            "The poison gun: a dart of a third of its damage that poisons the rider it sticks in.", poison);
        return k;
    }();
    return table[static_cast<size_t>(kind)];
}

using F = engine::FieldTable<WeaponKindTuning>;
using T = WeaponKindTuning;

// Builds the table in three steps: the seven keys common to all kinds, the groups the flags ask
// for, then the rules that tie values together. Defaults come from DefaultsOf, so a shipped number
// is changed there and not here.
std::unique_ptr<F> MakeTable(Weapon kind) {
    const KindDefaults& d = DefaultsOf(kind);
    const WeaponKindTuning& v = d.values;
    // The baseDamage text follows the flags, with bursts tested before beam and flame. Mass starts
    // at 0.01 rather than 0 because the speed an impulse gives a body is the impulse divided by
    // its mass.
    std::vector<F::Field> rows = {
        F::Number("slot", &T::slot, v.slot, {0, 1}, "",
                  "Slot it mounts in: 0 the front holder (fires ahead), 1 the rear one (fires behind)"),
        F::Number("baseDamage", &T::baseDamage, v.baseDamage, {0.0f, 1000.0f}, "x rider damage",
                  (d.uses & kBursts)            ? "Damage of a use: each shot of it carries a third"
                  : (d.uses & (kBeam | kFlame)) ? "Damage of a hit, at most one every 0.1 s on a rider"
                                                : "Damage of what it fires"),
        F::Number("meleeDamage", &T::meleeDamage, v.meleeDamage, {0.0f, 1000.0f}, "x rider damage",
                  "Damage of a touch of its tip; 0 for none"),
        F::Number("delay", &T::delay, v.delay, {0.0f, 60.0f}, "s", "Cool-down after a use"),
        F::Number("meleeDistance", &T::meleeDistance, v.meleeDistance, {0.0f, 5.0f}, "units",
                  "Reach of its tip's touch"),
        F::Number("mass", &T::mass, v.mass, {0.01f, 100.0f}, "kg",
                  "Mass of its body: a dropped weapon is tossed up by a fixed impulse"),
        F::Number("restAngle", &T::restAngle, v.restAngle, {-90.0f, 90.0f}, "degrees",
                  "World angle it is held at until a shot tilts it"),
    };
    // A member without a row cannot be set from content, so a new one needs its row under the flag
    // of the kinds that use it.
    if (d.uses & kFires) {
        rows.push_back(F::Number("power", &T::power, v.power, {0.0f, 1000.0f}, "N*s",
                                 "Launch impulse of each projectile"));
    }
    if (d.uses & kBursts) {
        rows.push_back(F::Number("shots", &T::shots, v.shots, {1, 20}, "", "Projectiles per use"));
        rows.push_back(F::Number("spacing", &T::spacing, v.spacing, {0.0f, 5.0f}, "real s",
                                 "Time between the shots of a burst; slow motion does not stretch it"));
    }
    if (d.uses & kTilts) {
        rows.push_back(F::Number("angleMin", &T::angleMin, v.angleMin, {-90.0f, 90.0f}, "degrees",
                                 "Lowest world angle a shot tilts it to"));
        rows.push_back(F::Number("angleMax", &T::angleMax, v.angleMax, {-90.0f, 90.0f}, "degrees",
                                 "Highest world angle a shot tilts it to"));
    }
    if (d.uses & kBeam) {
        rows.push_back(F::Number("chargeTime", &T::chargeTime, v.chargeTime, {0.0f, 10.0f}, "s",
                                 "Charge before the beam"));
        rows.push_back(
            F::Number("beamTime", &T::beamTime, v.beamTime, {0.01f, 30.0f}, "s", "How long the beam burns"));
        rows.push_back(F::Number("beamLength", &T::beamLength, v.beamLength, {0.1f, 100.0f}, "units",
                                 "Reach of the beam where no ground stops it"));
    }
    if (d.uses & kFlame) {
        rows.push_back(F::Number("flameTime", &T::flameTime, v.flameTime, {0.01f, 10.0f}, "s",
                                 "How long the flame burns on after the trigger lets go"));
        // The point row is given no range, unlike the numbers, so the rule further down checks its
        // size.
        rows.push_back(F::Point("flameBox", &T::flameBox, v.flameBox, "units",
                                "Width and height of the box the flame burns, centred on the muzzle"));
    }
    if (d.uses & kSpins) {
        // The range is symmetric because the sign gives the direction of the spin.
        rows.push_back(F::Number("spinSpeed", &T::spinSpeed, v.spinSpeed, {-100000.0f, 100000.0f},
                                 "degrees/s", "Spin of the blade"));
    }
    std::vector<F::Rule> rules;
    // Ranges look at one field at a time: angleMin 10 with angleMax 5 passes both ranges and is
    // caught only here. Equal angles pass and pin the tilt to one value.
    if (d.uses & kTilts)
        rules.push_back(
            {"angleMin cannot exceed angleMax", [](const T& t) { return t.angleMin <= t.angleMax; }});
    // Added only along with the flameBox key, as the other kinds have no such key to correct.
    if (d.uses & kFlame)
        rules.push_back({"the flame box needs a positive width and height",
                         [](const T& t) { return t.flameBox.x > 0.0f && t.flameBox.y > 0.0f; }});
    return std::make_unique<F>(std::string(WeaponName(kind)), d.summary, std::move(rows), std::move(rules));
}

}  // namespace

// Indexes without a range check, like DefaultsOf. The tables live until exit, so a caller may hold
// on to the reference.
const engine::FieldTable<WeaponKindTuning>& WeaponKindTuning::Fields(Weapon kind) {
    // One table per kind, built once on first use.
    static const auto tables = [] {
        std::array<std::unique_ptr<F>, kWeaponKindCount> t;
        for (int i = 0; i < kWeaponKindCount; ++i)
            t[static_cast<size_t>(i)] = MakeTable(static_cast<Weapon>(i));
        return t;
    }();
    return *tables[static_cast<size_t>(kind)];
}

// Returns a copy, so the caller may change it without touching the shared defaults.
WeaponKindTuning WeaponKindTuning::Defaults(Weapon kind) {
    WeaponKindTuning t = DefaultsOf(kind).values;
    // Keys a kind does not have keep what the table leaves, which is the same record.
    Fields(kind).SetDefaults(t);
    return t;
}

}  // namespace game
