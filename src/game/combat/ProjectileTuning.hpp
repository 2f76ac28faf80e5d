#pragma once

#include <array>

#include "engine/content/FieldTable.hpp"
#include "game/combat/BulletType.hpp"

namespace game {

// One projectile kind's template values, from its object in content/projectiles.json.
// Every kind reads this record through a table of its own, holding only the keys that
// kind uses and that kind's defaults (ProjectileTuning::KindFields).
struct ProjectileKindTuning {
    float mass{};          // kg: a weapon's launch impulse divided by this is the launch speed
    float gravityScale{};  // share of the world's gravity that bends its flight
    float radius{};        // half the thickness of its trigger
    float length{};        // of its trigger along its flight, nose backwards
    // Seconds: a bullet, bolt, frost shot or rocket that hits nothing is put away after
    // this long; an arrow or dart lives this long, stuck or not; a mine's fuse.
    float lifetime{};
    int poolSize{};  // made when a level is set up; more only when all of these fly
    // Rockets and mines.
    float blastRadius{};
    float fadeTime{};   // invisible after the blast this long, so its sound can finish
    float blastDrop{};  // a rocket's ground blast shows this much below where it burst
    // Arrows and darts bouncing off a shield: a push back the way they came, and a lift.
    float bounceBackMin{};
    float bounceBackMax{};
    float bounceLiftMin{};
    float bounceLiftMax{};
    // Darts: each of the three poison ticks deals this share of the dart's damage.
    float poisonShare{};
};

// The sentry turret's template values ("sentry" in content/projectiles.json).
struct SentryTuning {
    float baseDamage{};
    float damagePerLevel{};
    float botDamageDivisor{};
    float botDamageFloor{};
    float chargeTime{};
    float beamTime{};
    float delay{};
    float shotCountdown{};
    float beamLength{};
    float glowGrowth{};

    SentryTuning() { Fields().SetDefaults(*this); }
    static const engine::FieldTable<SentryTuning>& Fields();
};

// content/projectiles.json: every projectile kind's template values, by the kind's
// name, and the sentry turret's. Defaults live in the tables only; they serve
// projectiles built without content.
struct ProjectileTuning {
    std::array<ProjectileKindTuning, kBulletTypeCount> kinds{};
    SentryTuning sentry;

    ProjectileTuning();
    [[nodiscard]] const ProjectileKindTuning& Kind(BulletType type) const {
        return kinds[static_cast<size_t>(type)];
    }
    ProjectileKindTuning& Kind(BulletType type) { return kinds[static_cast<size_t>(type)]; }

    // The whole file, for reading and for the content reference.
    static const engine::FieldTable<ProjectileTuning>& Fields();
    // The table of one kind: its keys and its defaults.
    static const engine::FieldTable<ProjectileKindTuning>& KindFields(BulletType type);
    static ProjectileTuning Read(const engine::JsonReader& root);

    // The kind's key in the file ("heavyBullet") and its name ("HeavyBullet").
    static const char* KindKey(BulletType type);
    static const char* KindName(BulletType type);
};

}  // namespace game
