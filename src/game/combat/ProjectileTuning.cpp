/*
 * Builds the field tables that give projectile and sentry settings their keys, ranges, units, help
 * texts and defaults, and reads a JSON root over those defaults. One static list describes the
 * projectile kinds; each entry becomes a table with just the keys that kind uses, and a root table
 * joins these to the sentry's. Reading starts from a default-built ProjectileTuning, runs the root
 * table over it, then reads each kind the file names into its own record. The list, the tables and
 * the kinds array share BulletType's number as index, so their order must agree.
 */
#include "game/combat/ProjectileTuning.hpp"

#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

using K = ProjectileKindTuning;
using KF = engine::FieldTable<K>;

// What a kind has besides the body every projectile has.
enum Extra : unsigned {
    kBlast = 1u << 0,   // blastRadius, fadeTime
    kDrop = 1u << 1,    // blastDrop
    kBounce = 1u << 2,  // the shield bounce
    kPoison = 1u << 3,  // poisonShare
};

// The source for one kind's table: `extras` picks the optional rows and `defaults` supplies their
// values, so the two must match. A flag whose fields were left unset would publish zeros as
// defaults; a field set without its flag gets no row and never reaches the table. The strings are
// literals, so nothing here owns them.
struct KindInfo {
    const char* key;
    const char* name;
    const char* label;
    const char* summary;
    const char* lifetimeText;
    unsigned extras;
    K defaults;
};

// Fills the part every kind has; the blast, bounce and poison fields stay at zero from their
// initializers. A length of 0 is a choice, not a gap: MakeKindTable then leaves the length key
// out.
K Body(float mass, float gravityScale, float radius, float length, float lifetime, int poolSize) {
    K k;
    k.mass = mass;
    k.gravityScale = gravityScale;
    k.radius = radius;
    k.length = length;
    k.lifetime = lifetime;
    k.poolSize = poolSize;
    return k;
}

// Takes and returns the record by value, so it can wrap Body's result inside the list below. The
// mine passes a drop of 0 and carries no kDrop, so the key blastDrop does not exist for it.
K WithBlast(K k, float radius, float fadeTime, float drop) {
    k.blastRadius = radius;
    k.fadeTime = fadeTime;
    k.blastDrop = drop;
    return k;
}

// Arrow and dart share these push ranges; a lift drawn near the minimum of -1 points down instead
// of up. The arrow leaves poisonShare at 0 and has no kPoison, so that number stays out of its
// table.
K WithBounce(K k, float poisonShare = 0.0f) {
    k.bounceBackMin = 3.0f;
    k.bounceBackMax = 5.0f;
    k.bounceLiftMin = -1.0f;
    k.bounceLiftMax = 3.0f;
    k.poisonShare = poisonShare;
    return k;
}

// In BulletType order. Speeds below are for the weapons' shipped launch impulses.
const std::array<KindInfo, kBulletTypeCount>& Kinds() {
    // An entry's position is its BulletType number. A missing entry would still compile and leave
    // null strings at the end, which MakeKindTable cannot turn into a name. The lengths limit the
    // speeds: the bullet's 0.75 units cover one 0.02 s step up to 0.75 / 0.02 = 37.5 units per
    // second, which at 0.15 kg is an impulse of 5.625; the rocket's 0.5 units cover 25 units per
    // second.
    static const std::array<KindInfo, kBulletTypeCount> kinds = {{
        {"bullet", "Bullet", "The submachine gun's bullet",
         "The submachine gun's bullet: it hurts the first rider it meets and is gone.",
         "A bullet that hits nobody is put away after this long", 0,
         Body(0.15f, 0.0f, 0.05f, 0.75f, 2.5f, 36)},
        {"rocket", "Rocket", "The rocket launcher's rocket",
         "The rocket launcher's rocket: it bursts on a rider or the ground and hurts every body within its "
         "blast, throwing them up.",
         "A rocket that meets nothing is put away after this long", kBlast | kDrop,
         WithBlast(Body(0.55f, 0.05f, 0.1f, 0.5f, 5.0f, 8), 1.0f, 6.0f, 0.2f)},
        {"arrow", "Arrow", "The crossbow's arrow",
         "The crossbow's bolt: it sticks in the rider or the ground it meets and bounces off shields.",
         "How long an arrow lasts after it was shot, stuck or not", kBounce,
         WithBounce(Body(0.12f, 0.2f, 0.04f, 0.55f, 10.0f, 12))},
        {"mine", "Mine", "The mine launcher's mine",
         "The mine launcher's mine: it drops, lies on the ground and goes off under a rider's wheels or when "
         "its fuse ends.",
         "The fuse: a mine nobody drives over goes off harmlessly this long after it was laid", kBlast,
         WithBlast(Body(0.5f, 1.0f, 0.17f, 0.0f, 3.0f, 6), 2.0f, 6.0f, 0.0f)},
        {"heavyBullet", "HeavyBullet", "The heavy gun's slug",
         "The heavy gun's slug: a plain bullet, bigger and slower.",
         "A slug that hits nobody is put away after this long", 0, Body(0.22f, 0.0f, 0.08f, 0.6f, 3.0f, 8)},
        {"sentryBullet", "SentryBullet", "The light laser's bolt",
         "The light laser's bolt: it goes through every rider it meets, either side, hurting each once, and "
         "ends on the ground.",
         "A bolt that meets no ground is put away after this long", 0,
         Body(0.2f, 0.0f, 0.07f, 0.6f, 2.5f, 18)},
        {"frostBullet", "FrostBullet", "The frost gun's shard",
         "The frost gun's shard: it freezes the first rider it meets, unhurt.",
         "A shard that hits nobody is put away after this long", 0, Body(1.0f, 0.0f, 0.09f, 0.5f, 2.5f, 8)},
        {"poisonDart", "PoisonDart", "The poison gun's dart",
         "The poison gun's dart: it sticks like an arrow and poisons the rider it hits.",
         "How long a dart lasts after it was shot, stuck or not", kBounce | kPoison,
         WithBounce(Body(0.2f, 0.15f, 0.04f, 0.45f, 10.0f, 10), 0.5f)},
    }};
    return kinds;
}

// Starts with the rows every kind has, then appends the optional ones by flag and default. Each
// row ties a key to a member of the shared record, so all kinds use one struct while their tables
// accept different keys.
KF MakeKindTable(const KindInfo& s) {
    const K& d = s.defaults;
    std::vector<KF::Field> rows{
        KF::Number("mass", &K::mass, d.mass, {0.001f, 100.0f}, "kg",
                   "Its weapon's launch impulse divided by this is its launch speed"),
        KF::Number("gravityScale", &K::gravityScale, d.gravityScale, {-10.0f, 10.0f}, "",
                   "Share of the world's gravity that bends its flight"),
        KF::Number("radius", &K::radius, d.radius, {0.005f, 5.0f}, "units",
                   s.extras & kBlast && d.length == 0.0f ? "Radius of its trigger"
                                                         : "Half the thickness of its trigger"),
    };
    // The mine is the one kind with a default length of 0, so its table has no length key. The
    // same test, joined with kBlast, words its radius row above as a full trigger radius, while
    // the rocket, at 0.5 units long, keeps the half-thickness text.
    if (d.length > 0.0f) {
        rows.push_back(KF::Number("length", &K::length, d.length, {0.01f, 10.0f}, "units",
                                  "Length of its trigger along its flight, nose backwards; at least what it "
                                  "flies in one physics step (speed x 0.02 s), or it can pass a thin limb "
                                  "between two steps"));
    }
    rows.push_back(KF::Number("lifetime", &K::lifetime, d.lifetime, {0.05f, 600.0f}, "s", s.lifetimeText));
    rows.push_back(
        KF::Number("poolSize", &K::poolSize, d.poolSize, {0, 1000}, "",
                   "Made when a level is set up; the pool grows only when all of them are in use"));
    if (s.extras & kBlast) {
        // The key is turned into a std::string so that the characters are compared; == between two
        // const char pointers would compare addresses.
        rows.push_back(KF::Number("blastRadius", &K::blastRadius, d.blastRadius, {0.0f, 50.0f}, "units",
                                  s.key == std::string("mine")
                                      ? "Wheels within this reach set it off and are hurt"
                                      : "Bodies within this reach are hurt"));
        rows.push_back(KF::Number("fadeTime", &K::fadeTime, d.fadeTime, {0.0f, 60.0f}, "s",
                                  "Invisible after the blast this long before it is free again, so its sound "
                                  "can finish"));
    }
    if (s.extras & kDrop) {
        rows.push_back(KF::Number("blastDrop", &K::blastDrop, d.blastDrop, {0.0f, 5.0f}, "units",
                                  "Its ground blast shows this far below where it burst"));
    }
    if (s.extras & kBounce) {
        rows.push_back(KF::Number("bounceBackMin", &K::bounceBackMin, d.bounceBackMin, {0.0f, 100.0f}, "N*s",
                                  "Off a shield it is pushed back the way it came by at least this"));
        rows.push_back(KF::Number("bounceBackMax", &K::bounceBackMax, d.bounceBackMax, {0.0f, 100.0f}, "N*s",
                                  "and at most this"));
        rows.push_back(KF::Number("bounceLiftMin", &K::bounceLiftMin, d.bounceLiftMin, {-100.0f, 100.0f},
                                  "N*s", "Upward push off a shield, at least"));
        rows.push_back(KF::Number("bounceLiftMax", &K::bounceLiftMax, d.bounceLiftMax, {-100.0f, 100.0f},
                                  "N*s", "and at most"));
    }
    if (s.extras & kPoison) {
        rows.push_back(KF::Number("poisonShare", &K::poisonShare, d.poisonShare, {0.0f, 10.0f}, "",
                                  "Each of the three poison ticks deals this share of the dart's damage"));
    }
    // A row's range checks one number alone, while these rules compare two after the defaults are
    // in place. If a file sets bounceBackMin to 6 and leaves bounceBackMax at its default 5, both
    // numbers are within range but the rule fails. Equal ends pass and give a fixed push.
    std::vector<KF::Rule> rules;
    if (s.extras & kBounce) {
        rules.push_back({"bounceBackMin must not exceed bounceBackMax",
                         [](const K& k) { return k.bounceBackMin <= k.bounceBackMax; }});
        rules.push_back({"bounceLiftMin must not exceed bounceLiftMax",
                         [](const K& k) { return k.bounceLiftMin <= k.bounceLiftMax; }});
    }
    return KF(std::string(s.name) + "Projectile", s.summary, std::move(rows), std::move(rules));
}

// Built once, on the first call, and kept until the program ends, so references from KindFields
// stay valid. A new kind needs its line here as well as in Kinds().
const std::array<KF, kBulletTypeCount>& KindTables() {
    static const std::array<KF, kBulletTypeCount> tables = {
        MakeKindTable(Kinds()[0]), MakeKindTable(Kinds()[1]), MakeKindTable(Kinds()[2]),
        MakeKindTable(Kinds()[3]), MakeKindTable(Kinds()[4]), MakeKindTable(Kinds()[5]),
        MakeKindTable(Kinds()[6]), MakeKindTable(Kinds()[7]),
    };
    return tables;
}

}  // namespace

const engine::FieldTable<SentryTuning>& SentryTuning::Fields() {
    using F = engine::FieldTable<SentryTuning>;
    using T = SentryTuning;
    // These defaults also fill every SentryTuning through its constructor. botDamageDivisor and
    // glowGrowth start at 0.01 because the sentry divides by both. By default, charge and beam
    // take 1.1 + 2.0 = 3.1 s, less than the 4 s shotCountdown, so shots do not overlap; raising
    // chargeTime or beamTime past that sum needs a longer countdown too.
    static const F table(
        "SentryTuning",
        "The sentry turret: it charges, then holds a beam that stops at the first ground and hurts every "
        "rider in front of it, then rests, over and over.",
        {
            F::Number("baseDamage", &T::baseDamage, 10.0f, {0.0f, 10000.0f}, "health",
                      "A hit on the player on level 0"),
            F::Number("damagePerLevel", &T::damagePerLevel, 1.2f, {0.0f, 1000.0f}, "health",
                      "Each level number adds this to a hit"),
            F::Number("botDamageDivisor", &T::botDamageDivisor, 3.0f, {0.01f, 1000.0f}, "",
                      "A bot takes a hit divided by this"),
            F::Number("botDamageFloor", &T::botDamageFloor, 10.0f, {0.0f, 10000.0f}, "health",
                      "but never less than this"),
            F::Number("chargeTime", &T::chargeTime, 1.1f, {0.0f, 60.0f}, "s", "The glow before the beam"),
            F::Number("beamTime", &T::beamTime, 2.0f, {0.02f, 60.0f}, "s",
                      "How long the beam burns; a rider in it is hurt at most every 0.1 s"),
            F::Number("delay", &T::delay, 1.0f, {0.0f, 600.0f}, "s",
                      "Rest after a beam before the next charge"),
            F::Number("shotCountdown", &T::shotCountdown, 4.0f, {0.1f, 600.0f}, "s",
                      "Countdown set when a shot starts; a shot that outlasts it lets the next one start on "
                      "top of it"),
            F::Number("beamLength", &T::beamLength, 15.0f, {0.1f, 1000.0f}, "units",
                      "Reach of the beam when no ground stops it"),
            F::Number("glowGrowth", &T::glowGrowth, 1.5f, {0.01f, 100.0f}, "s",
                      "The charge glow reaches its full size after this long"),
        });
    return table;
}

// The sentry has filled itself by the time this body runs; the kinds are still zero records and
// get their own table's defaults here.
ProjectileTuning::ProjectileTuning() {
    for (size_t i = 0; i < kinds.size(); ++i) KindTables()[i].SetDefaults(kinds[i]);
}

// The type must be a real kind, numbered below kBulletTypeCount: the array index is not checked
// here or in the two name lookups below.
const engine::FieldTable<ProjectileKindTuning>& ProjectileTuning::KindFields(BulletType type) {
    return KindTables()[static_cast<size_t>(type)];
}

const char* ProjectileTuning::KindKey(BulletType type) { return Kinds()[static_cast<size_t>(type)].key; }
const char* ProjectileTuning::KindName(BulletType type) { return Kinds()[static_cast<size_t>(type)].name; }

const engine::FieldTable<ProjectileTuning>& ProjectileTuning::Fields() {
    using F = engine::FieldTable<ProjectileTuning>;
    // The lambda runs once, when the static is first needed, because the kind rows have to be
    // gathered in a loop before the table can be built.
    static const F table = [] {
        std::vector<F::Field> rows;
        for (int i = 0; i < kBulletTypeCount; ++i) {
            const auto type = static_cast<BulletType>(i);
            // Each kind is read over its own defaults (Read below), so the key is handled there.
            rows.push_back(F::Handled(KindKey(type), "object", "its fields' defaults",
                                      Kinds()[static_cast<size_t>(i)].label, &KindFields(type)));
        }
        // Unlike the kinds, the sentry is a plain nested object that the root table reads by
        // itself, so Read has no step for it.
        rows.push_back(F::Object("sentry", &ProjectileTuning::sentry, SentryTuning::Fields(),
                                 "The sentry turret placed on tracks"));
        rows.push_back(F::Notes("doc"));
        return F("ProjectileTuning", "Every projectile kind by its name, and the sentry turret.",
                 std::move(rows));
    }();
    return table;
}

// Defaults come first, then the root table, then the kinds. A file holding just a rocket object
// with a mass of 1 changes that one number: the rocket's other fields and the seven other kinds
// keep their defaults.
ProjectileTuning ProjectileTuning::Read(const engine::JsonReader& root) {
    ProjectileTuning tuning;
    Fields().ReadOver(root, tuning);
    for (int i = 0; i < kBulletTypeCount; ++i) {
        const auto type = static_cast<BulletType>(i);
        // A kind the file leaves out is skipped, which keeps the defaults the constructor gave it.
        if (root.Has(KindKey(type))) KindFields(type).ReadOver(root.Child(KindKey(type)), tuning.Kind(type));
    }
    return tuning;
}

}  // namespace game
