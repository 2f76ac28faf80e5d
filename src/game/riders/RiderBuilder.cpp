#include "game/riders/RiderBuilder.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/KeepUpright.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/RiderStatusLook.hpp"
#include "game/riders/ShieldBubble.hpp"
#include "game/riders/WheelSpinner.hpp"

namespace game {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

namespace {

// One part of the figure in the riding pose: where its pivot sits (art space, origin
// at the rear wheel's contact), its angle, its mass, and the limb's length along the
// part's local -y (+y for the body and head).
struct PartPose {
    const char* name;
    Vector2 pivot;
    float angle;
    float length;
    float radius;
    float mass;
    int sorting;
    bool isFar;
};

// Two-bone reach: the middle joint of a chain from a to c, bending to one side.
Vector2 Reach(Vector2 a, Vector2 c, float l1, float l2, float sign) {
    const Vector2 d = c - a;
    const float len = d.Magnitude();
    const float reach = std::min(len, l1 + l2 - 1e-3f);
    const float x = (l1 * l1 - l2 * l2 + reach * reach) / (2.0f * reach);
    const float h = std::sqrt(std::max(0.0f, l1 * l1 - x * x));
    const Vector2 u = d / len;
    const Vector2 n{-u.y, u.x};
    return a + u * x + n * (h * sign);
}

// The smallest convex outline round `points` (counter-clockwise).
std::vector<Vector2> Hull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// Angle that turns the part's local (0, -1), or (0, 1) for upward parts, toward `to`.
float DownAngle(Vector2 from, Vector2 to) { return std::atan2(to.x - from.x, -(to.y - from.y)) * 57.29578f; }
float UpAngle(Vector2 from, Vector2 to) { return std::atan2(-(to.x - from.x), to.y - from.y) * 57.29578f; }

// The riding pose, in `FigurePart` order: hips on the seat, torso leaning forward, hands
// on the grip, feet on the peg. Far-side limbs sit a touch behind the near ones and are
// drawn behind the bike.
std::array<PartPose, 10> RidingPose() {
    constexpr float lean = 32.0f * 0.0174533f;
    const Vector2 hip{0.42f, 0.71f};
    const Vector2 grip{1.0f, 0.92f};
    const Vector2 peg{0.6f, 0.3f};
    const Vector2 shoulder{hip.x + 0.5f * std::sin(lean), hip.y + 0.5f * std::cos(lean)};
    const Vector2 neck{shoulder.x + 0.02f * std::sin(lean), shoulder.y + 0.02f * std::cos(lean)};
    const Vector2 elbow = Reach(shoulder, grip, 0.27f, 0.26f, -1.0f);
    const Vector2 ankle{peg.x - 0.02f, peg.y + 0.05f};
    const Vector2 knee = Reach(hip, ankle, 0.33f, 0.32f, 1.0f);
    const Vector2 grip2{grip.x - 0.03f, grip.y + 0.01f};
    const Vector2 elbow2 = Reach(shoulder, grip2, 0.27f, 0.26f, -1.0f);
    const Vector2 ankle2{ankle.x + 0.03f, ankle.y};
    const Vector2 knee2 = Reach(hip, ankle2, 0.33f, 0.32f, 1.0f);
    return {{
        {"ArmBack", shoulder, DownAngle(shoulder, elbow2), 0.27f, 0.05f, 0.2f, 4, true},
        {"HandBack", elbow2, DownAngle(elbow2, grip2), 0.26f, 0.05f, 0.2f, 4, true},
        {"ArmFront", shoulder, DownAngle(shoulder, elbow), 0.27f, 0.05f, 0.2f, 16, false},
        {"HandFront", elbow, DownAngle(elbow, grip), 0.26f, 0.05f, 0.2f, 17, false},
        {"Head", neck, -32.0f * 0.35f, 0.34f, 0.15f, 0.3f, 15, false},
        {"Body", hip, UpAngle(hip, shoulder), 0.5f, 0.075f, 0.6f, 13, false},
        {"LegBack", hip, DownAngle(hip, knee2), 0.33f, 0.055f, 0.2f, 5, true},
        {"FootBack", knee2, DownAngle(knee2, ankle2), 0.32f, 0.055f, 0.2f, 5, true},
        {"LegFront", hip, DownAngle(hip, knee), 0.33f, 0.055f, 0.2f, 14, false},
        {"FootFront", knee, DownAngle(knee, ankle), 0.32f, 0.055f, 0.2f, 14, false},
    }};
}

constexpr engine::Color kFarTint = RiderBuilder::kFarTint;

constexpr float kWheelRadius = 0.28f;
// Inertia of the shapeless bodies welded to the bike (a small disc of their mass).
constexpr float kWeldedInertia = 0.002f;
constexpr Vector2 kRearAxle{0.0f, 0.23f};
constexpr Vector2 kFrontAxle{1.1f, 0.23f};
constexpr Vector2 kGrip{1.0f, 0.92f};
// The shield bubble's middle, round the rider and the bike.
constexpr Vector2 kShieldCentre{0.55f, 0.75f};
// The art is drawn with its origin at the rear wheel's contact; the bike body's own
// origin sits midway between the wheels, so the probes that look 1 unit ahead of it
// see a step before the front wheel meets it, and a duck tilts the bike about its middle.
constexpr Vector2 kArt{-0.55f, 0.0f};

GameObject* Child(engine::Scene& scene, GameObject* parent, const char* name, Vector2 at = {},
                  float angle = 0.0f) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPose({at.x, at.y, 0.0f}, angle);
    return go;
}

Rigidbody2D* Body(GameObject* go, float mass) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(mass);
    rb->angularDamping = 0.5f;
    return rb;
}

engine::HingeJoint2D* Hinge(GameObject* on, Rigidbody2D* to, Vector2 anchor, float lower, float upper,
                            bool limited = true) {
    auto* joint = on->AddComponent<engine::HingeJoint2D>();
    joint->anchor = anchor;
    joint->SetConnectedBody(to);
    joint->useLimits = limited;
    joint->lowerAngle = lower;
    joint->upperAngle = upper;
    return joint;
}

engine::SpriteRenderer* Look(engine::Scene& scene, GameObject* on, const engine::Sprite* sprite,
                             int sorting) {
    GameObject* look = Child(scene, on, "Look");
    auto* sr = look->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = sorting;
    return sr;
}

engine::ParticleSystem* Effect(engine::Scene& scene, GameObject* parent, const char* name, Vector2 at,
                               const RiderBuilder::Options& options) {
    GameObject* go = Child(scene, parent, name, at);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    if (options.effect) options.effect(*ps, name);
    return ps;
}

const engine::AudioClip* Clip(const RiderBuilder::Options& o, const std::string& name) {
    return o.clip ? o.clip(name) : nullptr;
}

}  // namespace

std::array<RiderBuilder::PosedPart, 10> RiderBuilder::FigurePose() {
    std::array<PosedPart, 10> out;
    const std::array<PartPose, 10> parts = ::game::RidingPose();
    for (size_t i = 0; i < parts.size(); ++i)
        out[i] = {parts[i].pivot, parts[i].angle, parts[i].sorting, parts[i].isFar};
    return out;
}
Vector2 RiderBuilder::RearAxle() { return kRearAxle; }
Vector2 RiderBuilder::FrontAxle() { return kFrontAxle; }

GameObject* RiderBuilder::Build(engine::Scene& scene, engine::Transform* parent, const Options& options) {
    const GameContent& content = *options.content;
    const RiderTuning& tuning = content.tuning.rider;
    const std::string side = options.isBot ? "Enemy" : "Player";
    const engine::SpriteLibrary& art = *content.art;

    auto scope = scene.Build();
    GameObject* root = scene.CreateObject(options.isBot ? "Bot" : "Player", parent);
    root->tag = side;

    // The figure.
    GameObject* figure = Child(scene, root, "Figure", kArt);
    figure->tag = side;
    const std::array<PartPose, 10> kParts = RidingPose();
    RiderParts named;
    named.figure = &figure->transform();
    std::array<Rigidbody2D*, 10> parts{};
    std::array<GameObject*, 10> partObjects{};
    auto bodyOf = [&](FigurePart p) { return parts[static_cast<size_t>(p)]; };
    auto objectOf = [&](FigurePart p) { return partObjects[static_cast<size_t>(p)]; };
    const float figureScale = tuning.figureMass / 2.5f;
    size_t limbCount = 0;
    for (size_t i = 0; i < kParts.size(); ++i) {
        const PartPose& pose = kParts[i];
        const auto which = static_cast<FigurePart>(i);
        GameObject* part = Child(scene, figure, pose.name, pose.pivot, pose.angle);
        part->layer = GameLayers::Ragdoll;
        part->tag = side;
        if (which == FigurePart::Head) part->tag = side + "Head";
        if (which == FigurePart::Body) part->tag = "Body" + side;
        engine::SpriteRenderer* look = Look(scene, part, nullptr, pose.sorting);
        if (pose.isFar) look->color = kFarTint;
        named.figureParts[i] = &part->transform();
        named.looks[i] = look;
        parts[i] = Body(part, pose.mass * figureScale);
        partObjects[i] = part;
        const bool upward = which == FigurePart::Head || which == FigurePart::Body;
        if (which == FigurePart::Head) {
            auto* head = part->AddComponent<engine::CircleCollider2D>();
            head->radius = pose.radius;
            head->offset = {0.0f, 0.17f};
        } else {
            auto* limb = part->AddComponent<engine::BoxCollider2D>();
            limb->size = {pose.radius * 2.0f, pose.length};
            limb->offset = {0.0f, upward ? pose.length * 0.5f : -pose.length * 0.5f};
            if (!upward) named.limbColliders[limbCount++] = limb;
        }
    }
    // Stand-ins for the limbs while the figure rides: each the outline round the riding
    // pose's limb boxes of one kind, on the bike (built below, once the bike is there).
    auto limbOutline = [&](std::initializer_list<FigurePart> which) {
        std::vector<Vector2> corners;
        for (FigurePart p : which) {
            const PartPose& limb = kParts[static_cast<size_t>(p)];
            const float a = limb.angle * 0.0174533f;
            const Vector2 along{std::sin(a), -std::cos(a)};
            const Vector2 across{-along.y, along.x};
            for (float t : {0.0f, limb.length}) {
                for (float side : {-1.0f, 1.0f})
                    corners.push_back(limb.pivot + along * t + across * (limb.radius * side));
            }
        }
        return Hull(std::move(corners));
    };

    // Joints of the figure: each part hangs from the one it grows out of. While the
    // rider lives the figure rides on the bike in one piece and these hold nothing; once
    // it is let go they make it a ragdoll that flops at every joint.
    using P = FigurePart;
    Hinge(objectOf(P::Head), bodyOf(P::Body), {0.0f, 0.0f}, -20.0f, 20.0f);     // neck
    Hinge(objectOf(P::ArmBack), bodyOf(P::Body), {0.0f, 0.0f}, -25.0f, 25.0f);  // shoulders
    Hinge(objectOf(P::ArmFront), bodyOf(P::Body), {0.0f, 0.0f}, -25.0f, 25.0f);
    Hinge(objectOf(P::HandBack), bodyOf(P::ArmBack), {0.0f, 0.0f}, -20.0f, 20.0f);  // elbows
    Hinge(objectOf(P::HandFront), bodyOf(P::ArmFront), {0.0f, 0.0f}, -20.0f, 20.0f);
    Hinge(objectOf(P::LegBack), bodyOf(P::Body), {0.0f, 0.0f}, -12.0f, 12.0f);  // hips
    Hinge(objectOf(P::LegFront), bodyOf(P::Body), {0.0f, 0.0f}, -12.0f, 12.0f);
    Hinge(objectOf(P::FootBack), bodyOf(P::LegBack), {0.0f, 0.0f}, -15.0f, 15.0f);  // knees
    Hinge(objectOf(P::FootFront), bodyOf(P::LegFront), {0.0f, 0.0f}, -15.0f, 15.0f);

    // The bike body, origin midway between the wheels at their ground contact.
    GameObject* bike = Child(scene, root, "Bike");
    named.bike = &bike->transform();
    named.rearAxle = kRearAxle + kArt;
    named.frontAxle = kFrontAxle + kArt;
    named.wheelRadius = kWheelRadius;
    bike->tag = side;
    bike->layer = GameLayers::Rider;
    Rigidbody2D* rb = Body(bike, tuning.bikeMass);
    rb->angularDamping = 2.0f;
    // A bike standing still (on the start line, past the goal) must still meet the pickups
    // and traps it stands in: a sleeping body meets nothing static. Nothing on it used to
    // let it sleep, since the figure hung on joints; now that the figure rides on it, it is
    // told.
    rb->canSleep = false;
    GameObject* frame = Child(scene, bike, "Frame", kArt);
    frame->tag = side;
    frame->layer = GameLayers::Rider;
    auto* chassis = frame->AddComponent<engine::PolygonCollider2D>();
    chassis->points = {{0.15f, 0.32f}, {0.95f, 0.32f}, {1.05f, 0.62f}, {0.25f, 0.7f}, {0.1f, 0.5f}};
    chassis->friction = 0.0f;
    {
        using P = FigurePart;
        const std::vector<Vector2> arms = limbOutline({P::ArmBack, P::HandBack, P::ArmFront, P::HandFront});
        const std::vector<Vector2> legs = limbOutline({P::LegBack, P::FootBack, P::LegFront, P::FootFront});
        const char* names[2] = {"ArmsCover", "LegsCover"};
        for (int i = 0; i < 2; ++i) {
            GameObject* cover = Child(scene, frame, names[i]);
            cover->tag = side;
            cover->layer = GameLayers::Ragdoll;
            auto* shape = cover->AddComponent<engine::PolygonCollider2D>();
            shape->points = i == 0 ? arms : legs;
            shape->friction = 0.0f;
            named.limbCovers[static_cast<size_t>(i)] = cover;
            cover->SetActive(false);  // until the rider's set-up seats the figure
        }
    }
    // Both wheels carry the bike as circles on its own body: a jointed wheel would
    // sag under the bike's weight at this gravity. Neither drags: the drive sets the
    // speed, and friction would only eat into it.
    for (Vector2 axle : {kRearAxle, kFrontAxle}) {
        GameObject* shape =
            Child(scene, frame, axle.x > 0.5f ? "FrontWheelCollider" : "RearWheelCollider", axle);
        shape->tag = "Wheel" + side;
        shape->layer = GameLayers::Rider;
        auto* circle = shape->AddComponent<engine::CircleCollider2D>();
        circle->radius = kWheelRadius;
        circle->friction = 0.0f;
    }
    // Catchers: the bike's nose bursts crate walls, and the player's whole bike collects
    // stars. Sensors without mass, on a layer only those level objects feel.
    auto catcher = [&](const char* tag, Vector2 at, float radius) {
        GameObject* sensor = Child(scene, frame, tag, at);
        sensor->tag = tag;
        sensor->layer = GameLayers::Sensor;
        auto* zone = sensor->AddComponent<engine::CircleCollider2D>();
        zone->isTrigger = true;
        zone->density = 0.0f;
        zone->radius = radius;
    };
    catcher("Catcher", kFrontAxle, kWheelRadius + 0.08f);
    if (!options.isBot) catcher("Ball", {0.55f, 0.6f}, 0.75f);
    engine::SpriteRenderer* bikeSR = Look(scene, frame, nullptr, kBikeSortingOrder);
    bikeSR->gameObject()->name = "BikeSprite";
    GameObject* frontWheelLook = Child(scene, frame, "FrontWheel", kFrontAxle);
    auto* frontWheelSR = frontWheelLook->AddComponent<engine::SpriteRenderer>();
    frontWheelSR->sprite = art.Find(options.isBot ? "wheel" : "wheel");
    frontWheelSR->sortingOrder = kWheelSortingOrder;

    // The rear wheel, simulated on its own: it rolls on the track and locks in the
    // air. It bears only its own weight, so its joint holds it true.
    GameObject* wheel = Child(scene, root, "RearWheel", kRearAxle + kArt);
    named.rearWheel = &wheel->transform();
    wheel->tag = "Wheel" + side;
    wheel->layer = GameLayers::Rider;
    Rigidbody2D* wheelRB = Body(wheel, tuning.wheelMass);
    auto* rearCircle = wheel->AddComponent<engine::CircleCollider2D>();
    rearCircle->radius = kWheelRadius * 0.97f;  // a hair smaller: the bike's own circle takes the load
    rearCircle->friction = tuning.wheelFriction;
    Hinge(wheel, rb, {0.0f, 0.0f}, 0.0f, 0.0f, false);
    auto* rearWheelSR = wheel->AddComponent<engine::SpriteRenderer>();
    rearWheelSR->sprite = art.Find("wheel");
    rearWheelSR->sortingOrder = kWheelSortingOrder;
    auto* spinner = frontWheelLook->AddComponent<WheelSpinner>();
    spinner->body = rb;
    spinner->radius = kWheelRadius;

    // The handle, welded to the bike, at the figure's grip.
    GameObject* handle = Child(scene, root, "Handle", kGrip + kArt);
    named.handle = &handle->transform();
    // The handle and the weapon holders are welded to the bike: the rider's set-up has
    // them ride on it as part of it (see Rigidbody2D::SetCarrier), so they cost the step
    // nothing and a mounted weapon hangs on the bike itself. The welds hold them only if
    // they are ever let go. They have no shape, so they are given a little inertia of
    // their own.
    Rigidbody2D* handleRB = Body(handle, 0.05f);
    handleRB->freezeRotation = true;
    handleRB->SetInertia(kWeldedInertia);
    Hinge(handle, rb, {0.0f, 0.0f}, 0.0f, 0.0f);

    // Weapon holders, front (primary) and rear (secondary), welded to the bike; a mounted
    // weapon hangs on the holder's mount.
    const Vector2 holderAt[2] = {{1.12f, 0.78f}, {-0.12f, 0.72f}};
    for (int slot = 0; slot < 2; ++slot) {
        GameObject* holder =
            Child(scene, root, slot == 0 ? "WeaponHolder0" : "WeaponHolder1", holderAt[slot] + kArt);
        named.weaponHolders[static_cast<size_t>(slot)] = &holder->transform();
        Rigidbody2D* holderRB = Body(holder, 0.05f);
        holderRB->freezeRotation = true;
        holderRB->SetInertia(kWeldedInertia);
        Hinge(holder, rb, {0.0f, 0.0f}, 0.0f, 0.0f);
        engine::HingeJoint2D* mount = Hinge(holder, nullptr, {0.0f, 0.0f}, 0.0f, 0.0f, false);
        mount->SetEnabled(false);
        named.weaponMounts[static_cast<size_t>(slot)] = mount;
    }

    // Effects ride on the bike.
    GameObject* effects = Child(scene, frame, "Effects");
    engine::ParticleSystem* smoke = Effect(scene, effects, "BoostSmoke", {-0.1f, 0.35f}, options);
    GameObject* trailObject = Child(scene, effects, "BoostTrail", {-0.05f, 0.4f});
    auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
    trail->emitting = false;
    trail->sortingOrder = 8;
    engine::ParticleSystem* flash = Effect(scene, effects, "Flash", {0.55f, 0.6f}, options);
    engine::ParticleSystem* fire = Effect(scene, effects, "Fire", {0.55f, 0.7f}, options);
    engine::ParticleSystem* poison = Effect(scene, effects, "Poison", {0.55f, 0.9f}, options);
    engine::ParticleSystem* freeze = Effect(scene, effects, "Freeze", {0.55f, 0.6f}, options);
    GameObject* ice = Child(scene, freeze->gameObject(), "IceBlock", {-0.55f, -0.6f});
    named.iceBlock = ice;
    auto* iceSR = ice->AddComponent<engine::SpriteRenderer>();
    iceSR->sprite = art.Find("ice_block");
    iceSR->sortingOrder = 30;
    ice->SetActive(false);
    // The ice bursts into shards when it thaws; on its own object, so the freeze's own
    // particles starting and stopping never set it off.
    named.iceShatter = Effect(scene, effects, "IceShatter", {0.55f, 0.8f}, options);
    engine::ParticleSystem* energy = Effect(scene, effects, "Energy", {0.55f, 0.6f}, options);
    engine::ParticleSystem* heart = Effect(scene, effects, "Heart", {0.6f, 1.4f}, options);
    // Flames, bubbles and hearts rise straight up, over a ducking rider and a wreck alike.
    for (engine::ParticleSystem* ps : {fire, poison, energy, heart}) {
        auto* upright = ps->gameObject()->AddComponent<KeepUpright>();
        upright->anchor = &bike->transform();
        upright->offset = ps->transform()->localPosition().xy() + kArt;
    }
    GameObject* mud = Child(scene, effects, "Mud");
    auto* mudSR = mud->AddComponent<engine::SpriteRenderer>();
    mudSR->sprite = art.Find("mud_splat");
    mudSR->sortingOrder = 11;
    // Clods flung off the rear wheel and drips off the frame, for as long as the mud shows.
    Effect(scene, mud, "MudClods", kRearAxle + Vector2{0.0f, 0.2f}, options);
    mud->SetActive(false);
    GameObject* shield = Child(scene, effects, "Shield", kShieldCentre);
    auto* shieldSR = shield->AddComponent<engine::SpriteRenderer>();
    shieldSR->sprite = art.Find("shield_bubble");
    shieldSR->sortingOrder = 31;
    GameObject* glint = Child(scene, shield, "Glint");
    auto* glintSR = glint->AddComponent<engine::SpriteRenderer>();
    glintSR->sprite = art.Find("shield_glint");
    glintSR->sortingOrder = 32;
    auto* bubble = shield->AddComponent<ShieldBubble>();
    bubble->bubble = shieldSR;
    bubble->glint = &glint->transform();
    bubble->glintLook = glintSR;
    shield->SetActive(false);
    std::vector<GameObject*> crystals;
    for (Vector2 at : {kRearAxle, kFrontAxle}) {
        GameObject* crystal = Child(scene, effects, "IceCrystal", at);
        auto* sr = crystal->AddComponent<engine::SpriteRenderer>();
        sr->sprite = art.Find("ice_crystal");
        sr->sortingOrder = 12;
        crystal->SetActive(false);
        crystals.push_back(crystal);
    }

    root->AddComponent<engine::AudioSource>();

    BikeControllerAbstract* rider = nullptr;
    if (options.isBot) {
        auto* bot = root->AddComponent<BotController>();
        rider = bot;
        bot->mask = GameLayers::TrapScanMask();
        // What floats above a bot.
        GameObject* overlay = Child(scene, root, "Overlay", {0.0f, 2.3f});
        bot->overlay = &overlay->transform();
        GameObject* bar = Child(scene, overlay, "HealthBar", {0.0f, 0.0f});
        bar->transform().SetLocalScale({0.16f, 0.5f});
        auto* frame = bar->AddComponent<engine::SpriteRenderer>();
        frame->sprite = art.Find("healthbar_frame");
        frame->sortingOrder = 40;
        GameObject* fill = Child(scene, bar, "Fill");
        auto* fillSR = fill->AddComponent<engine::SpriteRenderer>();
        fillSR->sprite = art.Find("healthbar_fill");
        fillSR->sortingOrder = 41;
        bot->healthBarObj = bar;
        bot->healthBar = &fill->transform();
        bot->healthBarSR = fillSR;
        GameObject* label = Child(scene, overlay, "Name", {0.0f, 0.32f});
        auto* text = label->AddComponent<engine::TextRenderer>();
        text->style.size = 0.28f;
        text->style.bold = true;
        text->style.outlineWidth = 0.035f;
        text->sortingOrder = 42;
        bot->nameLabel = text;
        GameObject* bossIcon = Child(scene, overlay, "BossBadge", {-0.55f, 0.0f});
        auto* bossSR = bossIcon->AddComponent<engine::SpriteRenderer>();
        bossSR->sprite = art.Find("boss_badge");
        bossSR->sortingOrder = 42;
        GameObject* normalIcon = Child(scene, overlay, "BotBadge", {-0.55f, 0.0f});
        auto* normalSR = normalIcon->AddComponent<engine::SpriteRenderer>();
        normalSR->sprite = art.Find("bot_badge");
        normalSR->sortingOrder = 42;
        bot->bossIcon = bossIcon;
        bot->normalIcon = normalIcon;
        bot->markerSR = normalSR;
    } else {
        auto* player = root->AddComponent<PlayerController>();
        rider = player;
        player->upgradeConfig = content.upgrades;
    }

    rider->parts = named;
    rider->rb = rb;
    rider->wheelRB = wheelRB;
    rider->stickmanRb = bodyOf(P::Body);
    rider->bikeSR = bikeSR;
    rider->trail = trail;
    rider->smokePS = smoke;
    rider->flashPS = flash;
    rider->firePS = fire;
    rider->poisonPS = poison;
    rider->freezePS = freeze;
    rider->energyPS = energy;
    rider->heartPS = heart;
    rider->mudObj = mud;
    rider->shieldObj = shield;
    rider->shieldBubble = bubble;
    bubble->rider = rider;
    auto* look = root->AddComponent<RiderStatusLook>();
    look->rider = rider;
    rider->statusLook = look;
    rider->freezeObjs = crystals;
    rider->groundMask = GameLayers::GroundMask();
    static_cast<RiderTuning&>(*rider) = tuning;
    rider->boostSFX = Clip(options, "boostWhoosh");
    rider->jumpSFX = Clip(options, "jump");
    rider->arrowHitSFX = Clip(options, "arrowHit");
    rider->iceFormingSFX = Clip(options, "iceForming");
    rider->toxicSFX = Clip(options, "toxicBubble");
    rider->headShotSFX = Clip(options, "headShotHit");
    rider->flashCharge = Clip(options, "flashCharge");
    rider->flashBoost = Clip(options, "flashBoost");
    auto group = [&](const char* name) {
        return options.clipGroup ? options.clipGroup(name) : std::vector<const engine::AudioClip*>{};
    };
    rider->bodyHitSFX = group("bodyHit");
    rider->bloodSFX = group("blood");
    rider->hurtSFX = group("hurt");
    rider->explodeSFX = group("explode");
    rider->hitWhenFrozenSFXs = group("hitWhenFrozen");
    // Death cries on every hit would be too much: this rider keeps them for dying.
    rider->deadSFXs = {};
    return root;
}

}  // namespace game
