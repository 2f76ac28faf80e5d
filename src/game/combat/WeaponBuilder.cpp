/*
 * Assembles weapons and pickups in code from the content's tuning, sprites, sounds and effect
 * presets. Stock fills the manager with one template per weapon kind; calling a template builds
 * the shared body, box, sprite, tip and shootPos, then AddKind adds the kind's component and its
 * parts, and the common tuning is written last. BuildPickup makes the object riders drive through,
 * with a WeaponTrigger that holds its pictures and settings. ShapeOf is the one source of part
 * positions, so muzzle, blade and effects stay aligned.
 */
#include "game/combat/WeaponBuilder.hpp"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextRenderer.hpp"
#include "game/app/GameContent.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/Bow.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectBuilder.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/FlameThrower.hpp"
#include "game/combat/FrostGun.hpp"
#include "game/combat/Hook.hpp"
#include "game/combat/LaserGun.hpp"
#include "game/combat/LaserLightGun.hpp"
#include "game/combat/MLG.hpp"
#include "game/combat/MineLaucher.hpp"
#include "game/combat/PoisonGun.hpp"
#include "game/combat/RocketLaucher.hpp"
#include "game/combat/RotateMeleeWeapon.hpp"
#include "game/combat/Saw.hpp"
#include "game/combat/SubmachineGun.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/combat/WeaponTrigger.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// Drawn over the rider's front arm (17) and under the status effects (30 and up).
constexpr int kWeaponOrder = 18;
constexpr int kPickupOrder = 3;  // behind the riders that drive through it

// Where each kind's parts sit, in the weapon's own frame (origin on the holder).
struct Shape {
    Vector2 boxSize;
    Vector2 boxOffset;
    Vector2 tip;
    // GetDirection fires along the line from here to tip, so the two must not coincide. A tip with
    // the smaller x makes a weapon that fires backwards.
    Vector2 shootPos;
};

// Sprites are drawn around the same origin, so a change to a weapon's picture may need new numbers
// here.
Shape ShapeOf(Weapon kind) {
    switch (kind) {
    case Weapon::SubmachineGun:
        return {{0.52f, 0.16f}, {0.16f, 0.0f}, {0.44f, 0.03f}, {0.2f, 0.03f}};
    case Weapon::Crossbow:
        return {{0.5f, 0.3f}, {0.15f, 0.0f}, {0.42f, 0.0f}, {0.1f, 0.0f}};
    case Weapon::Saw:
        // For the saw and the knife the tip is the middle of the blade: the melee circle, the
        // blade sprite and the biting hinge are centred on it.
        return {{0.86f, 0.56f}, {0.3f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}};
    case Weapon::Knife:
        return {{0.8f, 0.48f}, {0.28f, 0.0f}, {0.48f, 0.0f}, {0.0f, 0.0f}};
    case Weapon::RocketLauncher:
        return {{0.72f, 0.18f}, {0.14f, 0.02f}, {0.5f, 0.03f}, {0.2f, 0.03f}};
    case Weapon::MineLauncher:
        // Fires to the rear: from -0.05 to -0.3 at equal height is an offset of (-0.25, 0), which
        // GetDirection turns into (-1, 0) at zero rotation.
        return {{0.42f, 0.26f}, {-0.12f, 0.0f}, {-0.3f, -0.12f}, {-0.05f, -0.12f}};
    case Weapon::MLG:
        return {{0.7f, 0.22f}, {0.2f, 0.0f}, {0.56f, 0.02f}, {0.25f, 0.02f}};
    case Weapon::LaserGun:
        // The muzzle on the gun's x axis, 0.551 ahead of the holder: the beam and its
        // impact are measured along that axis.
        return {{0.66f, 0.2f}, {0.2f, 0.0f}, {0.551f, 0.0f}, {0.3f, 0.0f}};
    case Weapon::LaserLightGun:
        return {{0.6f, 0.16f}, {0.17f, 0.0f}, {0.47f, 0.02f}, {0.2f, 0.02f}};
    case Weapon::FrostGun:
        return {{0.56f, 0.2f}, {-0.16f, 0.0f}, {-0.46f, 0.02f}, {-0.2f, 0.02f}};
    case Weapon::FlameThrower:
        return {{0.6f, 0.24f}, {-0.16f, 0.0f}, {-0.5f, 0.02f}, {-0.2f, 0.02f}};
    case Weapon::PoisonGun:
        return {{0.5f, 0.14f}, {0.15f, 0.0f}, {0.42f, 0.02f}, {0.18f, 0.02f}};
    }
    // Reached just for a value outside the enum, as the switch has a case for each named kind.
    return {{0.5f, 0.15f}, {0.15f, 0.0f}, {0.4f, 0.0f}, {0.15f, 0.0f}};
}

GameObject* Child(engine::Scene& scene, GameObject* parent, const char* name, Vector2 at = {}) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPosition({at.x, at.y, 0.0f});
    return go;
}

// The sprite may be null: BuildPickup passes none and hands the renderers to its WeaponTrigger.
engine::SpriteRenderer* Look(engine::Scene& scene, GameObject* parent, const char* name,
                             const engine::Sprite* sprite, int order, Vector2 at = {}) {
    GameObject* go = Child(scene, parent, name, at);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    return sr;
}

engine::ParticleSystem* Particles(engine::Scene& scene, GameObject* parent, const char* name, Vector2 at,
                                  const GameContent& content, const std::string& preset) {
    GameObject* go = Child(scene, parent, name, at);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    content.effects.Apply(*ps, preset);
    // Set after the preset is applied, so the preset cannot switch it back on.
    ps->playOnAwake = false;
    return ps;
}

// A null result is allowed for the sounds played through the carrier: PlayThroughCarrier and Drop
// both check for it.
const engine::AudioClip* Clip(const GameContent& content, const char* name) {
    return content.sounds != nullptr ? content.sounds->Get(name) : nullptr;
}

// Gives an empty list when there is no sound library, so users of the list must allow for no
// clips.
std::vector<const engine::AudioClip*> Clips(const GameContent& content, const char* group) {
    std::vector<const engine::AudioClip*> clips;
    if (content.sounds == nullptr) return clips;
    for (const engine::AudioClip* c : content.sounds->Group(group)) clips.push_back(c);
    return clips;
}

// Both points start at the origin, so the beam has no length until its owner moves one. Local
// space makes it turn and travel with the weapon.
engine::LineRenderer* Beam(GameObject* on, float width, engine::Color color, int order) {
    auto* lr = on->AddComponent<engine::LineRenderer>();
    lr->useWorldSpace = false;
    lr->SetWidth(width);
    lr->SetColor(color);
    lr->sortingOrder = order;
    lr->SetPositionCount(2);
    lr->SetPosition(0, {0.0f, 0.0f});
    lr->SetPosition(1, {0.0f, 0.0f});
    return lr;
}

// A gun's own muzzle flash, from the effect pool's fire-flash template, at the muzzle and
// facing the way the gun fires; nullptr when the content has no such template.
EffectAbstract* MuzzleFlash(engine::Scene& scene, GameObject* root, Vector2 tip, const GameContent& content,
                            const engine::SpriteLibrary& art) {
    const auto& templates = content.effectPool.templates;
    // The constant is an index into the templates, so the list must be longer than it. Guns built
    // without a flash get a null fireEffect.
    if (templates.size() <= static_cast<size_t>(EffectManager::kFireFlash)) return nullptr;
    const engine::Template make =
        EffectBuilder::Make(templates[static_cast<size_t>(EffectManager::kFireFlash)], content.effects, &art);
    GameObject* flash = make(scene, &root->transform());
    if (flash == nullptr) return nullptr;
    // A rear-firing gun has a negative tip x, so its flash is turned round: the frost gun at -0.46
    // gets 180 degrees, the submachine gun at 0.44 gets 0.
    flash->transform().SetLocalPose({tip.x, tip.y, 0.0f}, tip.x < 0.0f ? 180.0f : 0.0f);
    // Hidden until the gun shows it. As a child of the weapon it moves along with it.
    flash->SetActive(false);
    return flash->GetComponent<EffectAbstract>();
}

// The component of one kind, with its own parts built below `root`.
WeaponAbstract* AddKind(engine::Scene& scene, GameObject* root, Weapon kind, const WeaponKindTuning& t,
                        const GameContent& content, const engine::SpriteLibrary& art) {
    const std::string name = WeaponBuilder::SpriteName(kind);
    const Shape shape = ShapeOf(kind);
    switch (kind) {
    case Weapon::SubmachineGun:
    case Weapon::PoisonGun:
    case Weapon::LaserLightGun: {
        // The case labels guarantee that one of the three tests below matches, so gun is set
        // before it is used. A kind added to these labels needs its own test too.
        BurstGun* gun = nullptr;
        if (kind == Weapon::SubmachineGun) gun = root->AddComponent<SubmachineGun>();
        if (kind == Weapon::PoisonGun) gun = root->AddComponent<PoisonGun>();
        if (kind == Weapon::LaserLightGun) {
            auto* light = root->AddComponent<LaserLightGun>();
            // Set through the derived type, because gun is a BurstGun pointer and the glow belongs
            // to the light gun's own setup.
            light->glow = Particles(scene, root, "Glow", shape.tip, content, "LaserLightGlow");
            gun = light;
        }
        gun->power = t.power;
        gun->fireEffect = MuzzleFlash(scene, root, shape.tip, content, art);
        gun->shots = t.shots;
        gun->spacing = t.spacing;
        gun->angleMin = t.angleMin;
        gun->angleMax = t.angleMax;
        gun->shootSFX = Clip(content, kind == Weapon::SubmachineGun ? "smgBurst"
                                      : kind == Weapon::PoisonGun   ? "dartShot"
                                                                    : "laserBurst");
        return gun;
    }
    case Weapon::Crossbow: {
        auto* bow = root->AddComponent<Bow>();
        bow->power = t.power;
        bow->angleMin = t.angleMin;
        bow->angleMax = t.angleMax;
        bow->shootSFX = Clip(content, "bowShot");
        return bow;
    }
    case Weapon::RocketLauncher:
    case Weapon::MLG: {
        // The cast gives the two branches a common type; without it the conditional would mix two
        // unrelated pointer types and not compile.
        SingleShotGun* gun = kind == Weapon::MLG ? static_cast<SingleShotGun*>(root->AddComponent<MLG>())
                                                 : root->AddComponent<RocketLaucher>();
        gun->power = t.power;
        gun->fireEffect = MuzzleFlash(scene, root, shape.tip, content, art);
        gun->shootSFX = Clip(content, kind == Weapon::MLG ? "heavyShot" : "rocketLaunch");
        return gun;
    }
    case Weapon::FrostGun: {
        auto* frost = root->AddComponent<FrostGun>();
        frost->power = t.power;
        frost->fireEffect = MuzzleFlash(scene, root, shape.tip, content, art);
        frost->launchSFXs = Clips(content, "frostLaunch");
        return frost;
    }
    case Weapon::Saw:
    case Weapon::Knife: {
        auto* melee = root->AddComponent<RotateMeleeWeapon>();
        // One class serves saw and knife, so the kind has to be stored to tell them apart.
        melee->type = kind;
        melee->rotateSpeed = t.spinSpeed;
        // The blade is a separate object so that it can spin while the body is held at its angle.
        // Its order, 19, puts it over the body at 18.
        engine::SpriteRenderer* blade =
            Look(scene, root, "Blade", art.Find(name + "_blade"), kWeaponOrder + 1, shape.tip);
        melee->knife = blade->transform();
        melee->hitSFX = Clips(content, kind == Weapon::Saw ? "sawHit" : "knifeHit");
        // A dropped blade bites into the track where it lands and spins on there.
        GameObject* zone = Child(scene, root, "HookZone", shape.tip);
        auto* edge = zone->AddComponent<engine::CircleCollider2D>();
        edge->radius = 0.22f;
        edge->isTrigger = true;
        // Zero density keeps the extra collider from adding weight to the weapon.
        edge->density = 0.0f;
        auto* bite = root->AddComponent<engine::HingeJoint2D>();
        bite->anchor = shape.tip;
        // Off while the weapon is carried: an enabled joint with no connected body would pin the
        // blade to the world. The Hook below receives the joint.
        bite->SetEnabled(false);
        melee->hook = root->AddComponent<Hook>();
        melee->hook->joints = {bite};
        return melee;
    }
    case Weapon::MineLauncher: {
        auto* mines = root->AddComponent<MineLaucher>();
        mines->shootSFX = Clip(content, "mineDrop");
        mines->chargeSFX = Clip(content, "mineCharge");
        GameObject* badge = Child(scene, root, "Badge", {-0.1f, 0.5f});
        // The disc at order 45 lies under the label at 46, and both are far above the weapon's own
        // 18.
        Look(scene, badge, "Disc", art.Find("mine_badge"), 45);
        GameObject* label = Child(scene, badge, "Time");
        auto* text = label->AddComponent<engine::TextRenderer>();
        text->style.size = 0.14f;
        text->style.bold = true;
        text->style.outlineWidth = 0.02f;
        text->sortingOrder = 46;
        mines->timerObj = badge;
        mines->timerTransform = &badge->transform();
        mines->timeText = text;
        // Hidden as a whole: disc and label are children of the badge, so switching timerObj shows
        // or hides both.
        badge->SetActive(false);
        return mines;
    }
    case Weapon::LaserGun: {
        auto* laser = root->AddComponent<LaserGun>();
        laser->chargeTime = t.chargeTime;
        laser->beamTime = t.beamTime;
        // Starts at the full beam time, so it has to follow the tuning and not a default of its
        // own.
        laser->shootTimer = t.beamTime;
        laser->beamLength = t.beamLength;
        laser->chargeSFX = Clip(content, "laserCharge");
        laser->burnSFX = Clip(content, "laserBurn");
        laser->mask = GameLayers::Bit(GameLayers::Ground) | GameLayers::Bit(GameLayers::Rider) |
                      GameLayers::Bit(GameLayers::Ragdoll);
        GameObject* beam = Child(scene, root, "Beam", shape.tip);
        laser->lr = Beam(beam, 0.13f, {1.0f, 0.18f, 0.3f, 0.55f}, kWeaponOrder + 2);
        // A child of the beam at its origin, so both lines start at the muzzle. The core is 0.045
        // wide inside 0.13 and drawn one order higher, which leaves a coloured rim around a bright
        // centre.
        GameObject* core = Child(scene, beam, "Core");
        laser->lrCore = Beam(core, 0.045f, {1.0f, 0.9f, 0.95f, 1.0f}, kWeaponOrder + 3);
        laser->lightPS = Particles(scene, root, "Charge", shape.tip, content, "LaserCharge");
        GameObject* impact = Child(scene, root, "Impact", shape.tip);
        // The impact has its own transform, so it can be placed at the beam's far end while the
        // charge particles stay at the muzzle.
        laser->impactTransform = &impact->transform();
        auto* sparks = impact->AddComponent<engine::ParticleSystem>();
        content.effects.Apply(*sparks, "LaserImpact");
        sparks->playOnAwake = false;
        laser->impactPS = sparks;
        // The emitter ring turns all the time.
        engine::SpriteRenderer* coil =
            Look(scene, root, "Coil", art.Find(name + "_coil"), kWeaponOrder + 1, {0.36f, 0.0f});
        // Saw is here a component that turns the coil; the weapon kind Weapon::Saw is built above
        // from RotateMeleeWeapon.
        coil->gameObject()->AddComponent<Saw>()->vel = {0.0f, 0.0f, -240.0f};
        return laser;
    }
    case Weapon::FlameThrower: {
        auto* flame = root->AddComponent<FlameThrower>();
        flame->flameTime = t.flameTime;
        flame->flameBox = t.flameBox;
        flame->flameStartSFX = Clip(content, "flameStart");
        flame->flameOffSFX = Clip(content, "flameOff");
        flame->firePS = Particles(scene, root, "Flame", shape.tip, content, "FlameJet");
        // The loop has a source of its own on the weapon, while the start and stop sounds are
        // plain clips. The clip is null when the content has no sounds.
        auto* audio = root->AddComponent<engine::AudioSource>();
        audio->clip = Clip(content, "flameLoop");
        audio->loop = true;
        flame->audio = audio;
        return flame;
    }
    }
    // Make uses the result without a check, so a new weapon kind needs a case above before it is
    // stocked.
    return nullptr;
}

}  // namespace

// Suffixes are added to this name for extra parts: "weapon_Saw" is the body, "weapon_Saw_blade"
// the blade and "weapon_Saw_icon" the pickup picture.
std::string WeaponBuilder::SpriteName(Weapon kind) { return "weapon_" + std::string(WeaponName(kind)); }

// The returned template keeps a reference to the content and reads the tuning when it is called,
// so the content must outlive it. The kind is copied.
engine::Template WeaponBuilder::Make(Weapon kind, const GameContent& content) {
    return [kind, &content](engine::Scene& scene, engine::Transform* parent) -> GameObject* {
        const WeaponKindTuning& t = content.weapons.Kind(kind);
        const engine::SpriteLibrary& art = *content.art;
        const Shape shape = ShapeOf(kind);
        auto scope = scene.Build();
        GameObject* root = scene.CreateObject(std::string(WeaponName(kind)), parent);
        root->layer = GameLayers::Weapon;
        auto* rb = root->AddComponent<engine::Rigidbody2D>();
        rb->SetMass(t.mass);
        rb->angularDamping = 0.5f;
        auto* box = root->AddComponent<engine::BoxCollider2D>();
        box->size = shape.boxSize;
        box->offset = shape.boxOffset;
        // A trigger as carried. Drop makes the box solid, and from then on the friction and
        // bounciness set here shape how it tumbles.
        box->isTrigger = true;
        box->friction = 0.7f;
        box->bounciness = 0.15f;
        Look(scene, root, "Look", art.Find(SpriteName(kind)), kWeaponOrder);
        GameObject* tip = Child(scene, root, "Tip", shape.tip);
        GameObject* shootPos = Child(scene, root, "ShootPos", shape.shootPos);

        WeaponAbstract* w = AddKind(scene, root, kind, t, content, art);
        w->type = kind;
        w->weaponType = t.slot;
        // These values must be in place before the first Init, which saves baseDamage, meleeDamage
        // and rotation as the template for later mounts.
        w->baseDamage = t.baseDamage;
        w->meleeDamage = t.meleeDamage;
        w->delay = t.delay;
        w->meleeDistance = t.meleeDistance;
        w->rotation = t.restAngle;
        // The melee circle finds ragdoll colliders alone; StepMelee then keeps those whose tag
        // names a body of the target side.
        w->meleeMask = GameLayers::Bit(GameLayers::Ragdoll);
        w->tip = &tip->transform();
        w->shootPos = &shootPos->transform();
        // Handed over directly, so Init does not have to look for a box on the object.
        w->box = box;
        w->dropImpulse = content.weapons.dropImpulse;
        w->dropSpin = content.weapons.dropSpin;
        w->reloadSFX = Clip(content, "weaponReload");
        w->disposeSFX = Clip(content, "weaponDrop");
        return root;
    };
}

void WeaponBuilder::Stock(WeaponManager& manager, const GameContent& content) {
    // Cleared first, so stocking twice does not append a second set and leave stale templates at
    // the front.
    manager.prefabs.clear();
    // Filled in enum order, because a prefab's index must equal its weapon's value: index 2 is the
    // saw.
    for (int i = 0; i < kWeaponKindCount; ++i)
        manager.prefabs.push_back(Make(static_cast<Weapon>(i), content));
    manager.primaryTime = content.weapons.primaryTime;
    manager.secondaryTime = content.weapons.secondaryTime;
    manager.poolSize = content.weapons.poolSize;
}

GameObject* WeaponBuilder::BuildPickup(engine::Scene& scene, GameObject* parent, const GameContent& content,
                                       const PickupOptions& options) {
    const engine::SpriteLibrary& art = *content.art;
    auto scope = scene.Build();
    // Gas wins over health if both are set, and a pickup with neither is a weapon.
    const char* name = options.isGas ? "GasPickup" : options.isHealth ? "HealthPickup" : "WeaponPickup";
    GameObject* root = scene.CreateObject(name, parent);
    root->layer = GameLayers::Pickup;
    auto* zone = root->AddComponent<engine::CircleCollider2D>();
    zone->radius = 0.55f;
    zone->isTrigger = true;
    zone->offset = {0.0f, 0.0f};
    engine::SpriteRenderer* glow = Look(scene, root, "Glow", nullptr, kPickupOrder);
    GameObject* pictureHolder = Child(scene, root, "Picture");
    // The scale sits on the holder, so it enlarges the picture by 1.35 and leaves the glow, a
    // sibling, at its own size.
    pictureHolder->transform().SetLocalScale({1.35f, 1.35f});
    engine::SpriteRenderer* picture = Look(scene, pictureHolder, "Look", nullptr, kPickupOrder + 1);

    auto* trigger = root->AddComponent<WeaponTrigger>();
    trigger->previewSR = picture;
    trigger->lightSR = glow;
    // Indexed by weapon value like the prefabs, so index 3 holds "weapon_Knife_icon".
    for (int i = 0; i < kWeaponKindCount; ++i)
        trigger->previewIcons.push_back(art.Find(SpriteName(static_cast<Weapon>(i)) + "_icon"));
    trigger->lightSprites = {art.Find("pickup_glow_front"), art.Find("pickup_glow_rear"),
                             art.Find("pickup_glow_gas")};
    trigger->boosterSprite = art.Find("pickup_gas");
    trigger->healthSprite = art.Find("pickup_health");
    trigger->isGas = options.isGas;
    trigger->isHealth = options.isHealth;
    // Copied for gas and health pickups too; the slot test below ignores it for them, so those are
    // not marked secondary.
    trigger->weaponType = options.weapon;
    // The slot looked at for a refresh is the one the kind mounts in.
    trigger->isSecondary =
        !options.isGas && !options.isHealth && content.weapons.Kind(options.weapon).slot == 1;
    trigger->greyTime = content.weapons.pickupGreyTime;
    trigger->gasForgetTime = content.weapons.gasForgetTime;
    return root;
}

}  // namespace game
