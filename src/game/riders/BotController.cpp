/*
 * Drives a computer rider from two places: per-frame choices in Update and timed manoeuvres run as
 * sequences. A manoeuvre that needs the controls to itself sets overwriteAction, which makes
 * Update stop after its stuck check until the flag is cleared. Several of them call CheckFront
 * themselves, so the bot still reacts to ground and traps meanwhile. When the bot has hardly
 * moved, CheckStuck looks for ground ahead to put it on and calls Clear to drop whatever was
 * running. Configure has to come before a set-up, which takes its values from config.
 */
#include "game/riders/BotController.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextRenderer.hpp"
#include "game/app/GameLayers.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/combat/EffectAbstract.hpp"
#include "game/combat/EffectManager.hpp"
#include "game/combat/Sentry.hpp"
#include "game/combat/SwingThornTrap.hpp"
#include "game/combat/WeaponManager.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/RaceHost.hpp"

namespace game {

using engine::NextFrame;
using engine::Sequence;
using engine::Vector2;
using engine::Vector3;

// The length is part of the type here and in the class. With fewer than 37 names the last entries
// would be null, and SetUpCommon builds a std::string from whichever it draws.
const std::array<const char*, 37> BotController::templateNames = {
    "Scott",  "Jake",    "Cliff",  "Garret",    "Johnathan", "Darin",   "Otto",    "Rusty",
    "Hong",   "Zachary", "Donn",   "Steven",    "Daniel",    "Wilbert", "Lyndon",  "Brett",
    "Leif",   "Daron",   "Percy",  "Duncan",    "Haywood",   "Deshawn", "Val",     "Graig",
    "Isidro", "Boyce",   "Raymon", "Demetrius", "Brooks",    "Kelley",  "Stephan", "Numbers",
    "Randy",  "Sang",    "Wilber", "Nigel",     "Milton"};

namespace {

RaceHost* Race() { return RaceHost::Instance; }

// A miss gives 0, the same as flat ground, so a caller that cares must test the hit itself.
float AngleFromUp(const engine::RaycastHit2D& hit) {
    return hit ? Vector2::Angle(hit.normal, {0.0f, 1.0f}) : 0.0f;
}

}  // namespace

// --- set-up -------------------------------------------------------------------------

void BotController::Configure(const BotDifficulty& difficulty) {
    config = difficulty;
    level = config.level;
}

// Brings the bot back to plain riding, both at set-up and after a stuck check. Stopping a
// kick-start here makes its KickRestore put back the ratio and gas use, but not overwriteAction,
// which is why the flags are reset by hand.
void BotController::Clear() {
    checkTimer = checkTimer2 = checkTimer3 = 1.0f;
    isGettingAway = overwriteAction = isDodging = false;
    // The boss's boosts always leave a trail, a rescued boss's too.
    haveTrail = isBoss;
    throttleValue = 0.0f;
    decisionTimer = delayShotTimer = delayShotTimer2 = 0.0f;
    lastPos = {-1000.0f, 0.0f, 0.0f};
    StopAllSequencesAndUndoThem();
    // A duck or a brake the stopped manoeuvre would have let go of.
    CancelInvoke("DelayReleaseDodge");
    CancelInvoke("DelayReleaseDodge2");
    rotation = 0.0f;
    if (isPressingBreak || isBreaking || isGoingBackward) DoneBreaking();
}

void BotController::SetUp(Vector3 initPos, const std::string& targetTag) {
    SetUpCommon(initPos, targetTag, false);
}

void BotController::SetUpBoss(Vector3 initPos, const std::string& targetTag) {
    SetUpCommon(initPos, targetTag, true);
}

void BotController::SetUpCommon(Vector3 initPos, const std::string& targetTag, bool boss) {
    // The pool hands bots out switched off; sequences and timers need the object on.
    gameObject()->SetActive(true);
    // Must run before the config values are copied below: a kick left from the bot's last use
    // hands back its old maxThrottleRatio when stopped, and would otherwise overwrite the new one.
    Clear();
    // PrepareSkin reads this, so it has to be set before a skin is drawn.
    isBoss = boss;
    std::string name =
        templateNames[static_cast<size_t>(Rand().Range(0, static_cast<int>(templateNames.size())))];
    if (boss) name += " THE BADASS";
    const engine::Color color = engine::Color::HSVToRGB(Rand().value(), 1.0f, 1.0f);
    info = PlayerInfo(name, color, config.icon);
    maxSpeed = config.maxSpeed;
    maxThrottleRatio = config.maxThrottleRatio;
    accelerationVel = config.acceleratorVel;
    targetPlayerPriority = config.targetPlayerPriority;
    baseDamage = config.baseDamage;
    maxHealth = currentHealth = static_cast<float>(config.maxHealth);
    BikeControllerAbstract::SetUp(initPos, targetTag);
    if (healthBarObj != nullptr) healthBarObj->SetActive(true);
    if (markerSR != nullptr) markerSR->color = color;
    if (healthBarSR != nullptr) healthBarSR->color = {0.9f, 0.15f, 0.15f, 1.0f};
    if (nameLabel != nullptr) {
        nameLabel->text = info.name;
        nameLabel->style.color = color;
    }
    // Draws one of weapons 0 to 5; WeaponManager::Instance must exist for a bot configured with a
    // weapon.
    if (config.isWeaponReady) AttachWeapon(WeaponManager::Instance->Get(Rand().Range(0, 6)));
    UpdateHealth();
    if (bossIcon != nullptr) bossIcon->SetActive(boss);
    if (normalIcon != nullptr) normalIcon->SetActive(!boss);
    if (boss) haveTrail = true;
}

void BotController::PrepareSkin() {
    const int count = SkinSetCount();
    if (count == 0) return;
    const int bikeSet = Rand().Range(0, count);
    const float r = Rand().value();
    // About three times in ten the rider's set and the bike's set are drawn apart, the rider from
    // 0 to 10, or 5 to 13 for a boss. Otherwise rider and bike share one set from 20 to 22, which
    // is 22 for a boss.
    if (r > 0.7f) {
        const int bodySet = isBoss ? Rand().Range(5, 14) : Rand().Range(0, 11);
        ApplySkin(bodySet, bodySet, bodySet, bikeSet);
    } else {
        const int set = isBoss ? 22 : Rand().Range(20, 23);
        ApplySkin(set, set, set, set);
    }
}

void BotController::UpdateHealth() {
    if (healthBar == nullptr || maxHealth <= 0.0f) return;
    // The bar slides left as health drops: at 100 of 100 it sits at 0, at 50 of 100 at -2.5, and
    // at 0 it has moved the full 5 units.
    healthBar->SetLocalPosition({5.0f * currentHealth / maxHealth - 5.0f, 0.0f, 0.0f});
}

void BotController::Ready() {
    BikeControllerAbstract::Ready();
    targetRB = PlayerController::Instance->GetRB();
}

void BotController::LateUpdate() {
    // The health bar, name and badge stay level above the bike whatever it does.
    if (overlay != nullptr && bikeTransform != nullptr) {
        const Vector3 p = BodyPosition();
        overlay->SetPosition({p.x, p.y + 2.3f, 0.0f});
        overlay->SetRotation(0.0f);
    }
}

// --- racing --------------------------------------------------------------------------

Vector3 BotController::PlayerBodyPosition() const { return PlayerController::Instance->BodyPosition(); }

// Adds to each x the length of the rounds already behind that rider. The bot's round goes with the
// first point and the player's with the second, so the arguments cannot be swapped. With 200 units
// behind the player and none behind the bot, a player at x 10 and a bot at x 190 are (10 + 200) -
// (190 + 0) = 20 apart. Without a race it is the plain x difference.
float BotController::Distance(Vector3 from, Vector3 to) const {
    const RaceHost* race = Race();
    const float playerBase =
        race != nullptr ? race->DistanceBeforeRound(PlayerController::Instance->currentRound) : 0.0f;
    const float botBase = race != nullptr ? race->DistanceBeforeRound(currentRound) : 0.0f;
    return (to.x + playerBase) - (from.x + botBase);
}

void BotController::Update() {
    if (!isActive) return;
    // Comes before the overwriteAction test so that a bot caught in the middle of a manoeuvre is
    // rescued too.
    if (!isDead && !isFinished) CheckStuck();
    if (isDead || overwriteAction) return;
    const Vector3 me = BodyPosition();
    const Vector3 player = PlayerBodyPosition();
    const float d = Distance(me, player);
    const float dy = std::fabs(me.y - player.y);
    CheckFront();

    float rA = 0.0f;
    float rB = 0.0f;
    if (decisionTimer < config.decisionTime) {
        decisionTimer += time().deltaTime;
    } else {
        rA = Rand().value();
        rB = Rand().value();
        decisionTimer = 0.0f;
    }

    // Too far behind for normal riding; StartKick ignores the request if a kick is already
    // running.
    if (d > 10.5f) StartKick(DoKickStart(true));

    // Boosting starts only with the gas above 1/1.3 of its maximum, about 77 percent, and ends
    // once the player is nearer than the release distance. Keeping that distance below the
    // starting one stops the boost from flickering on and off.
    if (d > config.distanceFromPlayerToThrottle && !isThrottling && throttleValue > maxThrottleValue / 1.3f) {
        SpeedUp();
    } else if (d < config.distanceFromPlayerToReleaseThrottle && isThrottling) {
        ReleaseSpeedUp();
    } else if (throttleValue != maxThrottleValue || isThrottling) {
        // rB stays 0 between decisions, so with a threshold of 0 or more this can pass only on a
        // frame where decisionTimer ran out.
        if (targetPlayerPriority >= 1 && rB > config.changeToComeBackToPlayer && IsWeaponReady(0)) {
            // An armed bot brakes with the player less than 0.4 ahead, which keeps the player in
            // front of its weapon.
            if (d > 0.0f && d < 0.4f && !isPressingBreak) {
                Break();
            } else if (d >= 0.4f && isPressingBreak) {
                DoneBreaking();
            }
        }
    } else if (rA < config.changeToThrottleWhenFullGas / 100.0f) {
        SpeedUp();
    }

    if (IsWeaponReady(0)) {
        // Once the delay is over the timer stops counting and the bot holds its shot, so it fires
        // on the first frame the player is within range and less than 3 units above or below.
        if (delayShotTimer < config.delayBetweenShot) {
            delayShotTimer += time().deltaTime;
        } else if (d > config.distanceToShootMin && d < config.distanceToShootMax && dy < 3.0f) {
            UsePrimaryWeapon();
            delayShotTimer = 0.0f;
        }
    }
    if (IsWeaponReady(1)) {
        if (delayShotTimer2 < config.delayBetweenShot) {
            // Same waiting scheme as the primary weapon, but used when the player is more than 1.5
            // behind.
            delayShotTimer2 += time().deltaTime;
        } else if (d < -1.5f) {
            UseSecondaryWeapon();
            delayShotTimer2 = 0.0f;
        }
    }
}

// Two separate checks share this method, each on its own timer: a ground probe that may jump at
// once, and a trap scan that starts a manoeuvre. The timers advance only when it is called, so a
// sequence that holds overwriteAction without calling it leaves the bot blind to both.
void BotController::CheckFront() {
    if (slowRatio < 0.1f) return;
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const Vector3 pos = BodyPosition();
    if (checkTimer2 > 0.0f) {
        checkTimer2 -= time().deltaTime;
    } else if (!groundProbe.Repeats(physics->stepCount(), pos.xy())) {
        // Ray a looks 1 unit ahead and down to 2 below the body; ray b looks straight down to 4
        // below it.
        const engine::RaycastHit2D a =
            physics->Raycast({pos.x + 1.0f, pos.y + 2.0f}, {0.0f, -1.0f}, 4.0f, groundMask);
        const engine::RaycastHit2D b =
            physics->Raycast({pos.x, pos.y + 1.0f}, {0.0f, -1.0f}, 5.0f, groundMask);
        const float angleA = AngleFromUp(a);
        const float angleB = AngleFromUp(b);
        // Looks for a step: the ground ahead is nearly flat, or its slope differs by more than 30
        // degrees from the slope underneath.
        if ((angleA < 6.0f || std::fabs(angleA - angleB) > 30.0f) && a &&
            a.collider->gameObject()->CompareTag("Ground")) {
            const engine::RaycastHit2D c =
                physics->Raycast({pos.x + 0.4f, pos.y + 1.0f}, {0.0f, -1.0f}, 5.0f, groundMask);
            const float distB = b ? b.distance : 0.0f;
            const float distC = c ? c.distance : 0.0f;
            // The ground must be level from below the bike to 0.4 ahead, and then rise. Ray a
            // starts 2 above the body, so a distance of 1.2 means a surface 0.8 above it; the
            // limits accept rises between 0.2 and 1.8. A missed b or c counts as distance 0, so
            // two misses pass as level.
            if (std::fabs(distB - distC) < 0.1f && a.distance > 0.2f && a.distance < 1.8f) {
                Jump();
                checkTimer2 = 0.1f;
                engine::Log::Debug("JUMP2");
            }
        } else if (!b) {
            Jump();
            checkTimer2 = 0.1f;
            engine::Log::Debug("JUMP5");
        }
    }

    if (checkTimer > 0.0f) {
        checkTimer -= time().deltaTime;
        return;
    }
    checkTimer = 0.1f;
    // With frontVector at 1.5 and a radius of 2, the circle covers from 0.5 behind the bike to 3.5
    // ahead.
    const Vector2 center{pos.x + frontVector.x, pos.y + frontVector.y};
    const int found =
        physics->OverlapCircleAll(center, 2.0f, aroundObjs.data(), static_cast<int>(aroundObjs.size()), mask);
    for (int i = 0; i < found; ++i) {
        engine::Collider2D* other = aroundObjs[static_cast<size_t>(i)];
        engine::GameObject* o = other->gameObject();
        if (engine::Log::Enabled(engine::LogLevel::Debug)) engine::Log::Debug("CHECK " + o->name);
        if (o->CompareTag("Trap")) {
            // A trap more than 0.4 above the body is ducked under; a lower one is jumped.
            if (o->transform().position().y > pos.y + 0.4f) {
                StartSequence(DoDodgeOverAction(&o->transform()));
            } else {
                engine::Log::Debug("JUMP3");
                StartSequence(DoJumpOverAction(&o->transform()));
            }
        } else if (o->CompareTag("LaserTrap")) {
            StartSequence(DoWaitForLaser(o));
        } else if (o->CompareTag("Thorn")) {
            StartSequence(DoDodgeAction(&o->transform()));
        } else {
            continue;
        }
        // The trap stays inside the circle for several scans. The longer pause keeps it from
        // starting a new manoeuvre every 0.1 s.
        checkTimer = 1.0f;
        break;
    }
}

void BotController::LookAgainSoon() {
    checkTimer = checkTimer2 = 0.1f;
    ShortenStuckCheck(0.1f);
}

// The stuck check compares the bike with where it stood at the last check. Brought
// forward, it would compare two places a fraction of a second apart, and a slow climber
// would look stuck: the place is forgotten, so that check only takes a new one.
void BotController::ShortenStuckCheck(float seconds) {
    checkTimer3 = seconds;
    lastPos = {-1000.0f, 0.0f, 0.0f};
}

void BotController::CheckStuck() {
    if (slowRatio < 0.1f) return;
    if (checkTimer3 > 0.0f) {
        checkTimer3 -= time().deltaTime;
        return;
    }
    // Moving less than 0.2 between two checks, normally a second apart, counts as stuck.
    if (Vector3::Distance(BodyPosition(), lastPos) < 0.2f) {
        engine::Log::Debug("FIND NEAREST");
        FindNearestPoint();
        // Runs even when no ground was found. It resets lastPos, so the real position has to be
        // stored after it.
        Clear();
    }
    lastPos = BodyPosition();
    checkTimer3 = 1.0f;
}

// Tries one column per unit of x, casting down from 8 above the bot to 6 below it, and takes the
// first column with suitable ground. A bot at x 40 with the goal at 100 tries x 41 to 110.
bool BotController::FindNearestPoint() {
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const Vector3 pos = BodyPosition();
    Vector2 probe{pos.x + 1.0f, pos.y + 8.0f};
    // Searching no further than the round's end keeps a bot over a chasm from
    // scanning forever; past the goal there is nothing it should be moved to.
    float limit = probe.x + 60.0f;
    if (const RaceHost* race = Race()) {
        // The max leaves at least one column to try when the bot is already well past the goal.
        if (const std::optional<float> goal = race->GoalX(currentRound))
            limit = std::max(probe.x, *goal + 10.0f);
    }
    const uint32_t searchMask = GameLayers::GroundSearchMask(*physics);
    const RaceHost* race = Race();
    std::array<engine::RaycastHit2D, 4> hits{};
    while (probe.x <= limit) {
        const int n = physics->RaycastAll(probe, {0.0f, -1.0f}, 14.0f, hits.data(),
                                          static_cast<int>(hits.size()), searchMask);
        probe.x += 1.0f;
        // Only bare ground: a trap ("Trap", "LaserTrap", "Thorn") is no place to be put. And
        // only the bot's own round's: the search starts high enough to reach the track of
        // the round above where it dips, and a bot put there would race the wrong round;
        // its own track may lie below.
        int pick = -1;
        for (int i = 0; i < n; ++i) {
            const engine::RaycastHit2D& h = hits[static_cast<size_t>(i)];
            // A hit without the Ground tag ends this column, even if ground follows it in the
            // list; track of another round is only skipped.
            if (!h.collider->gameObject()->CompareTag("Ground")) break;
            if (race == nullptr || !race->IsOtherRoundsTrack(*h.collider->transform(), currentRound)) {
                pick = i;
                break;
            }
        }
        if (pick >= 0) {
            const engine::RaycastHit2D& hit = hits[static_cast<size_t>(pick)];
            // Set a little above the surface so the bike isn't placed inside it.
            const Vector3 at{hit.point.x, hit.point.y + 0.2f, 0.0f};
            SetPosition(at);
            ++rescues;
            if (engine::Log::Enabled(engine::LogLevel::Debug)) {
                engine::Log::Debug("FOUND NEAREST " + std::to_string(at.x) + ", " + std::to_string(at.y));
            }
            return true;
        }
    }
    ++failedRescues;
    engine::Log::Warning(info.name + " is stuck and no ground lies ahead of it");
    return false;
}

// --- kick-starts ---------------------------------------------------------------------------

void BotController::KickStart(bool justCatchUp) { StartKick(DoKickStart(justCatchUp)); }

// Shares the kick handle with StartKick, so a tutorial kick and a normal one can't run together.
// Unlike StartKick it leaves the check timers alone.
void BotController::KickStartTutorial() {
    if (!IsSequenceRunning(kick)) kick = StartSequence(DoKickStartTutorial());
}

// One kick at a time. A second one started while the first runs (another manoeuvre handed
// control back in between) would take the first one's borrowed boost ratio and gas use
// for the bot's own and hand those back at its end: the bot would keep them for good.
void BotController::StartKick(Sequence sequence) {
    // The request is dropped, not queued.
    if (IsSequenceRunning(kick)) return;
    LookAgainSoon();
    kick = StartSequence(std::move(sequence));
}

namespace {

// A kick stopped half way (the stuck rescue clears every sequence) must still hand back
// the boost ratio and gas use it borrowed, or the bot keeps them for good.
struct KickRestore {
    BotController& bot;
    float consume;
    float ratio;
    // Also runs when a kick ends normally, where it writes the same values DoKick has just put
    // back.
    ~KickRestore() {
        bot.throttleConsumeValue = consume;
        bot.maxThrottleRatio = ratio;
    }
};

}  // namespace

Sequence BotController::DoKickStart(bool justCatchUp) {
    // A table row that leaves the chase values at 0 would divide by zero; treat it as 1.
    const float rate =
        justCatchUp ? 7.0f
                    : (config.chaseThrottleConsumeRate > 0.0f ? config.chaseThrottleConsumeRate : 1.0f);
    // A catch-up kick aims 5 units behind the player, while a chase uses the distance from config.
    const float ratio = justCatchUp ? 2.5f : config.chaseMaxThrottleRatio;
    float aim = justCatchUp ? -5.0f : config.chaseDistance;
    // Without a primary weapon, 55 percent of kicks aim 2 to 4 units ahead of the player instead.
    if (Rand().value() > 0.45f && !IsWeaponReady(0)) aim = Rand().Range(2.0f, 4.0f);
    if (engine::Log::Enabled(engine::LogLevel::Debug)) {
        engine::Log::Debug("KICK START START " + info.name + " " + (justCatchUp ? "true " : "false ") +
                           std::to_string(ratio));
    }
    co_await DoKick(ratio, rate, aim, true);
    if (engine::Log::Enabled(engine::LogLevel::Debug)) {
        engine::Log::Debug("KICK START DONE " + std::to_string(maxThrottleRatio) +
                           (isThrottling ? " boosting" : " idle"));
    }
}

Sequence BotController::DoKickStartTutorial() { co_await DoKick(2.4f, 5.0f, -2.0f, false); }

// Borrows a stronger boost and a lower gas use, waits for the wheels to touch ground, then boosts
// until the gas is gone or the aim is reached. A divisor of 7 makes a full tank last seven times
// as long.
Sequence BotController::DoKick(float ratio, float consumeDivisor, float aim, bool probeWhileAirborne) {
    overwriteAction = true;
    // Has to be taken before the two values change, or the kick's own numbers would be restored as
    // the bot's.
    const KickRestore restore{*this, throttleConsumeValue, maxThrottleRatio};
    throttleConsumeValue /= consumeDivisor;
    maxThrottleRatio = ratio;
    // Cleared so that the loop below calls SpeedUp afresh with the new ratio in place.
    isThrottling = false;
    throttleValue = maxThrottleValue;
    while (!isGround) {
        if (probeWhileAirborne) CheckFront();
        co_await NextFrame();
    }
    // Boost until the aim point (aim units ahead of the player, by race distance) is reached.
    while (throttleValue > 0.0f &&
           Distance(BodyPosition(), PlayerBodyPosition() + Vector3{aim, 0.0f, 0.0f}) > 0.0f) {
        CheckFront();
        if (!isThrottling) SpeedUp();
        co_await NextFrame();
    }
    maxThrottleRatio = restore.ratio;
    throttleConsumeValue = restore.consume;
    // The kick's free gas doesn't carry over: the bot goes back to normal riding with an empty
    // tank.
    throttleValue = 0.0f;
    overwriteAction = false;
}

// --- scripted manoeuvres ----------------------------------------------------------------------

Sequence BotController::DoJumpAction() {
    overwriteAction = true;
    const bool armed = IsWeaponReady(0);
    const float r = Rand().value();
    if (armed) {
        const float jw = config.changeToJumpWhenHit_Weaponized;
        const float bjw = config.changeToBreakJumpWhenHit_Weaponized;
        const float tw = config.changeToThrottleWhenhit_Weaponized;
        // One roll is checked against stacked chances. With jw 0.3, bjw 0.2 and tw 0.2, a roll of
        // 0.25 jumps, 0.45 jumps and then brakes, 0.6 boosts and 0.9 does nothing. A bot more than
        // 6 ahead of the player in x jumps whatever the roll, unless jw is 0.
        if (r <= jw || (BodyPosition().x - PlayerBodyPosition().x > 6.0f && jw > 0.0f)) {
            Jump();
        } else if (r <= jw + bjw) {
            Jump();
            // Counted frame by frame instead of with one long wait, because Update is held off and
            // CheckFront must still be called.
            for (float t = 0.3f; t > 0.0f;) {
                t -= time().deltaTime;
                CheckFront();
                co_await NextFrame();
            }
            Break();
            for (float t = 0.4f; t > 0.0f;) {
                t -= time().deltaTime;
                CheckFront();
                co_await NextFrame();
            }
            DoneBreaking();
        } else if (r <= jw + bjw + tw) {
            SpeedUp();
        }
    } else {
        const float jn = config.changeToJumpWhenHit_NoWeaponized;
        const float tn = config.changeToThrottle_NoWeaponized;
        if (r <= jn) {
            Jump();
        } else if (throttleValue <= tn) {
            SpeedUp();
        } else if (jn > 0.0f) {
            // Reached when the roll missed and the gas is above tn; a jn of 0 switches this
            // fallback off.
            Jump();
        }
    }
    overwriteAction = false;
}

// Leaves overwriteAction alone, so Update goes on driving during the approach. The sequence keeps
// the pointer across frames, so the obstacle must outlive it.
Sequence BotController::DoJumpOverAction(engine::Transform* obs) {
    while (std::fabs(BodyPosition().x - obs->position().x) > 1.5f) co_await NextFrame();
    Jump();
}

Sequence BotController::DoDodgeOverAction(engine::Transform* obs) {
    while (std::fabs(BodyPosition().x - obs->position().x) > 1.8f) co_await NextFrame();
    // For a trap at x 50 the duck begins at about 48.2 and is held until the bot reaches 52.5.
    Duck();
    while (BodyPosition().x - obs->position().x < 2.5f) co_await NextFrame();
    ReleaseDuck();
}

Sequence BotController::DoDodgeAction(engine::Transform* obs) {
    while (std::fabs(BodyPosition().x - obs->position().x) > 1.8f) {
        CheckFront();
        co_await NextFrame();
    }
    // Other thorns need no duck. Leaving here is fine because overwriteAction has not been set
    // yet.
    if (obs->gameObject()->GetComponentInParent<SwingThornTrap>() == nullptr) co_return;
    overwriteAction = true;
    Duck();
    // The duck is timed, not tied to position, since this trap swings.
    float timer = 1.7f;
    do {
        timer -= time().deltaTime;
        CheckFront();
        co_await NextFrame();
    } while (timer > 0.0f);
    ReleaseDuck();
    overwriteAction = false;
}

Sequence BotController::DoWaitForLaser(engine::GameObject* o) {
    overwriteAction = true;
    co_await engine::Seconds(0.5);
    Jump();
    float timer = 0.05f;
    for (;;) {
        // Update gets control back only when the laser object is switched off.
        if (!o->activeInHierarchy()) {
            overwriteAction = false;
            co_return;
        }
        if (timer > 0.0f) {
            timer -= time().deltaTime;
            Break();
        } else {
            DoneBreaking();
        }
        co_await NextFrame();
    }
}

Sequence BotController::DoGetAway() {
    overwriteAction = true;
    // Makes sure there is some gas for the escape boost, even if the tank was empty.
    throttleValue = std::max(throttleValue, 0.3f);
    SpeedUp();
    for (float timer = 2.0f; timer > 0.0f;) {
        timer -= time().deltaTime;
        co_await NextFrame();
    }
    // Until this is cleared, further sentry hits don't start a second escape.
    isGettingAway = false;
    overwriteAction = false;
    ReleaseSpeedUp();
}

void BotController::WaitForPlayer() { StartSequence(DoWaitForPlayer()); }

Sequence BotController::DoWaitForPlayer() {
    overwriteAction = true;
    // Update still runs CheckStuck during the wait, and a standing bot would soon count as stuck;
    // this puts the check off for 10 seconds.
    checkTimer = checkTimer2 = checkTimer3 = 10.0f;
    // A random pause keeps waiting bots from all braking at the same moment. The rounds are
    // compared after it, since the player may have caught up by then.
    co_await engine::Seconds(Rand().Range(0.0f, 1.0f));
    PlayerController& player = *PlayerController::Instance;
    if (player.currentRound < currentRound) {
        engine::Log::Debug("WAIT " + std::to_string(player.currentRound) + " " +
                           std::to_string(currentRound));
        Break();
    }
    while (player.currentRound < currentRound) {
        RotateBodyTo(rotation);
        co_await NextFrame();
    }
    if (player.currentRound == currentRound) {
        DoneBreaking();
        SpeedUp();
    }
    checkTimer = checkTimer2 = 1.0f;
    // Forgets the waiting place, so the next stuck check only records a position and the bot has
    // time to get moving.
    ShortenStuckCheck(1.0f);
    overwriteAction = false;
}

// --- damage and death -----------------------------------------------------------------------

void BotController::OnTakingDamage() {
    // Done before the early return, so the bar is right even when the hit causes no reaction.
    UpdateHealth();
    if (slowRatio < 0.1f || overwriteAction) return;
    StartSequence(DoJumpAction());
}

void BotController::OnTakingDamage(engine::Component* sender) {
    if (sender == nullptr || slowRatio < 0.1f || isGettingAway) return;
    // Matches the exact type, so a class derived from Sentry would not count. The null test above
    // must come first, as typeid on a null pointer's target throws.
    if (typeid(*sender) != typeid(Sentry)) return;
    engine::Log::Debug("SENTRY");
    isGettingAway = true;
    StartSequence(DoGetAway());
}

void BotController::Dead() {
    // Keeps a second call for a bot already dead from reporting the kill to the race again.
    if (isDead) return;
    BikeControllerAbstract::Dead();
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayCoinClip(1.0f);
    if (EffectManager::Instance != nullptr) {
        if (EffectAbstract* burst = EffectManager::Instance->Get(6))
            burst->Active(BodyPosition() + Vector3{0.0f, 0.3f, 0.0f});
    }
    if (RaceHost* race = Race()) race->OnBotKilled(*this);
    if (healthBarObj != nullptr) healthBarObj->SetActive(false);
}

}  // namespace game
