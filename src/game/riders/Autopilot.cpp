#include "game/riders/Autopilot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/app/GameLayers.hpp"
#include "game/combat/Obstance.hpp"
#include "game/combat/Sentry.hpp"
#include "game/combat/SwingThornTrap.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/RaceHost.hpp"
#include "game/ui/MessagePanel.hpp"

namespace game {

using engine::Vector2;

void Autopilot::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (input_ == nullptr) return;
    throttle_ = input_->actions().Find("Throttle");
    jump_ = input_->actions().Find("Jump");
    duck_ = input_->actions().Find("Duck");
    fire1_ = input_->actions().Find("FirePrimary");
    fire2_ = input_->actions().Find("FireSecondary");
    brake_ = input_->actions().Find("Brake");
    confirm_ = input_->actions().Find("MenuConfirm");
}

void Autopilot::OnDisable() {
    if (input_ == nullptr) return;
    Hold(throttle_, false);
    Hold(jump_, false);
    Hold(duck_, false);
    Hold(brake_, false);
    Hold(fire1_, false);
    Hold(fire2_, false);
    jumpHeld_ = false;
    duckHeld_ = false;
    brakeHeld_ = false;
    isWaiting_ = false;
    isWaitingForSentry_ = false;
    Hold(confirm_, false);
    confirmHeld_ = false;
}

void Autopilot::Hold(engine::ActionId action, bool held) {
    if (action.isValid() && !isWatchOnly) input_->actions().SetActionOverride(action, held);
}

namespace {

// When a jump's climb over the ground it left is above `h` (rising, falling); false when it
// never is. The climb is the jump's kick (the figure rides on the bike, so none of it is
// lost) against the bike's own gravity (a jump lightens it to 0.6).
bool TimesAbove(float h, float jumpPower, float gravity, float& rise, float& fall) {
    const float kick = jumpPower;
    const float d = kick * kick - 2.0f * gravity * h;
    if (d <= 0.0f || gravity <= 0.0f) return false;
    rise = (kick - std::sqrt(d)) / gravity;
    fall = (kick + std::sqrt(d)) / gravity;
    return true;
}

}  // namespace

void Autopilot::MeasureBike() {
    // Which parts of the bike a trap feels, relative to where it stands: a pool, fire or
    // spikes feel the rider (frame, figure, head), a thorn's blow the wheels too.
    std::vector<engine::Collider2D*> colliders;
    player->gameObject()->GetComponentsInChildren(colliders, false);
    const engine::Vector3 p = player->BodyPosition();
    sting_ = blow_ = Reach{1e9f, -1e9f, 1e9f};
    auto add = [&](Reach& r, const engine::Bounds2D& b) {
        r.back = std::min(r.back, b.min.x - p.x);
        r.front = std::max(r.front, b.max.x - p.x);
        r.low = std::min(r.low, b.min.y - p.y);
    };
    const std::string& side = player->gameObject()->tag;
    for (const engine::Collider2D* c : colliders) {
        if (c->isTrigger) continue;
        const std::string& tag = c->gameObject()->tag;
        const bool stings = tag == side || tag == side + "Head";
        // The wheels meet a thorn first, and reach further than the frame; the figure rides
        // well above its crown.
        const bool blows = tag == "Wheel" + side;
        if (stings) add(sting_, c->bounds());
        if (blows) add(blow_, c->bounds());
    }
    riderTop_ = 0.0f;
    for (const engine::Collider2D* c : colliders) {
        if (!c->isTrigger) riderTop_ = std::max(riderTop_, c->bounds().max.y - p.y);
    }
    isMeasured_ = sting_.front > sting_.back && blow_.front > blow_.back;
}

bool Autopilot::TrapAhead() {
    // A trap on the track (spikes, thorns, pools, fire) ahead: jump at the moment that
    // carries the parts it feels over it with the most room on both sides, as the bike
    // flies now (a boost ends at take-off). Swinging thorns hang above: WatchSwing.
    if (!isMeasured_) MeasureBike();  // on the ground: jumps are only taken from there
    if (!isMeasured_) return false;
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const engine::Vector3 p = player->BodyPosition();
    const float gravity = std::fabs(physics->gravity().y) * 0.6f;
    const float top = player->isNitroing ? player->speedRatio : 1.0f;
    const float vx = std::min(player->GetRB()->velocity().x, player->maxSpeed * player->slowRatio * top);
    if (vx < 0.5f) return false;
    const float step = vx * time().fixedDeltaTime;
    std::array<engine::Collider2D*, 8> found{};
    const int n = physics->OverlapBoxAll({p.x + 3.5f, p.y + 0.8f}, {6.0f, 2.4f}, 0.0f, found.data(),
                                         static_cast<int>(found.size()), GameLayers::TrapScanMask());
    for (int i = 0; i < n; ++i) {
        const engine::Collider2D* trap = found[static_cast<size_t>(i)];
        if (!trap->gameObject()->CompareTag("Trap")) continue;
        engine::Bounds2D box = trap->bounds();
        const bool isSolid = !trap->isTrigger;
        const Reach& r = isSolid ? blow_ : sting_;
        // A thorn is a mound: a wheel that clears its crown also clears its low flanks.
        if (isSolid) {
            const float flank = 0.15f * (box.max.x - box.min.x);
            box.min.x += flank;
            box.max.x -= flank;
        }
        const float clearance = box.max.y - p.y - r.low;
        float rise = 0.0f;
        float fall = 0.0f;
        if (clearance <= 0.0f || !TimesAbove(clearance, player->jumpPower, gravity, rise, fall)) continue;
        // How far the front has to go to reach the trap; it must be over its top by then,
        // and the back must have passed its end before it comes down through it.
        const float toTrap = box.min.x - (p.x + r.front);
        const float length = (box.max.x - box.min.x) + (r.front - r.back);
        const float earliest = vx * rise;
        const float latest = vx * fall - length;
        const bool canClear = earliest <= latest;
        // A pool the bike cannot leap is ridden through: mud only slows, and a jump into a
        // wide pool only lands in it.
        const auto* kind = trap->gameObject()->GetComponent<Obstance>();
        if (!canClear && !isSolid && (kind == nullptr || !kind->HurtsOnTouch())) continue;
        // Both ends equally near when it can; when it cannot, a thorn is best met on its
        // back slope (which throws the bike on) and a pool with as little of it as can be.
        const float best = !canClear && isSolid ? earliest : 0.5f * (earliest + latest);
        if (toTrap < 0.0f || (toTrap < earliest - step && toTrap < best - step)) continue;  // too late
        if (toTrap <= best + 0.5f * step) return true;
    }
    return false;
}

void Autopilot::WatchSwing() {
    // A swinging bar ahead: ride under it only when its thorn will miss the bike all the
    // way past; otherwise stop short of its sweep and set off again at the moment that
    // does. A tap of the brake stops the bike dead (the drive's release), and holding it
    // keeps it there. A bar too low and quick for any clean pass is taken after a while
    // anyway, right behind the thorn as it sweeps on down the track.
    const SwingThornTrap* swing = isMeasured_ ? SwingAhead() : nullptr;
    bool brake = false;
    bool duck = false;
    if (swing == nullptr || !player->isGround) {
        isWaiting_ = false;
    } else {
        const float start = swing->transform()->position().x - SweepOf(*swing);
        const bool isShort = player->BodyPosition().x + sting_.front < start - 0.3f;
        if (isWaiting_) {
            waited_ += time().deltaTime;
            if (isTapping_) {
                isTapping_ = false;  // the release that stops it dead
            } else if (PassesClean(*swing, 0.0f, true) ||
                       (waited_ > kLongestWait && IsSwingingAway(*swing))) {
                isWaiting_ = false;
            } else {
                brake = true;  // held: it stays put
            }
        } else if (!PassesClean(*swing, player->GetRB()->velocity().x, false)) {
            if (isShort) {
                isWaiting_ = isTapping_ = true;
                waited_ = 0.0f;
                brake = true;
            } else {
                duck = true;  // under it already: as low as the bike goes
            }
        }
    }
    // A sentry's beam ahead holds the brake as well.
    brake = brake || isWaitingForSentry_;
    if (brake != brakeHeld_) {
        Hold(brake_, brake);
        brakeHeld_ = brake;
    }
    if (duck != duckHeld_) {
        Hold(duck_, duck);
        duckHeld_ = duck;
    }
}

bool Autopilot::IsSwingingAway(const SwingThornTrap& swing) {
    // Just through the bottom of its swing and moving the way the bike rides.
    const float angle = swing.amplitude * std::cos(swing.a);
    return angle > 0.0f && angle < 20.0f && std::sin(swing.a) < 0.0f;
}

float Autopilot::maxSpeedNow() const {
    // As fast as the bike can go on the ground now (a nitro lifts the cap, mud lowers it).
    return player->maxSpeed * player->slowRatio * player->speedRatio;
}

const SwingThornTrap* Autopilot::SwingAhead() const {
    // A swinging bar whose sweep the bike has not yet passed.
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const engine::Vector3 p = player->BodyPosition();
    std::array<engine::Collider2D*, 4> found{};
    const int n = physics->OverlapBoxAll({p.x + 4.0f, p.y + 2.5f}, {12.0f, 5.0f}, 0.0f, found.data(),
                                         static_cast<int>(found.size()), GameLayers::TrapScanMask());
    for (int i = 0; i < n; ++i) {
        const engine::Collider2D* c = found[static_cast<size_t>(i)];
        if (!c->gameObject()->CompareTag("Thorn")) continue;
        const auto* swing = c->gameObject()->GetComponentInParent<SwingThornTrap>();
        if (swing == nullptr) continue;
        const float sweep = SweepOf(*swing) + 0.5f;
        if (p.x + sting_.back < swing->transform()->position().x + sweep) return swing;
    }
    return nullptr;
}

float Autopilot::SweepOf(const SwingThornTrap& swing) {
    const float length = swing.armLength;
    return length * std::sin(swing.amplitude * 0.0174533f) + swing.thornRadius;
}

bool Autopilot::PassesClean(const SwingThornTrap& swing, float speed, bool fromStandstill) const {
    // Rides the bike forward frame by frame (accelerating as the drive does when it sets
    // off) against the bar's swing, and says whether the thorn misses it all the way
    // past. The bar's angle follows its own rule exactly; the drive's only roughly, so
    // the thorn must miss by a margin.
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr float kMargin = 0.2f;
    const engine::Vector3 p = player->BodyPosition();
    const engine::Vector3 pivot = swing.transform()->position();
    const float top = maxSpeedNow();
    const float accel = player->accelerationVel * time().fixedDeltaTime;  // per second
    // The track under the bar: the bike may still be on the slope leading down to it.
    const engine::Transform* base = swing.transform()->parent();
    const float ground = base != nullptr ? base->position().y : p.y;
    const float end = pivot.x + SweepOf(swing);
    float x = p.x;
    float v = fromStandstill ? 0.0f : speed;
    float a = swing.a;
    for (int f = 0; f < 60 * 8 && x + sting_.back < end + kMargin; ++f) {
        const float angle = swing.amplitude * std::cos(a) * 0.0174533f;
        a += swing.phaseStep;
        const float bx = pivot.x + swing.armLength * std::sin(angle);
        const float by = pivot.y - swing.armLength * std::cos(angle);
        const float reach = swing.thornRadius + kMargin;
        const bool low = by - reach < ground + riderTop_;
        if (low && bx + reach > x + sting_.back && bx - reach < x + sting_.front) {
            return false;
        }
        v = std::min(top, v + accel * kFrame);
        x += v * kFrame;
    }
    return true;
}

bool Autopilot::WantsJump() {
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const engine::Vector3 p = player->BodyPosition();
    const uint32_t mask = player->groundMask;
    auto groundAt = [&](float dx, float above, float length) {
        return physics->Raycast({p.x + dx, p.y + above}, {0.0f, -1.0f}, length, mask);
    };
    // Nothing under the bike within 4 units: we are at the lip of a gap.
    if (!groundAt(0.0f, 1.0f, 5.0f)) return true;
    // A wall or step just ahead, taller than the wheels can climb.
    for (float dx : {1.35f, 1.6f}) {
        const engine::RaycastHit2D ahead = groundAt(dx, 2.4f, 4.4f);
        if (!ahead) continue;
        const float rise = 2.4f - ahead.distance;
        const float slope = Vector2::Angle(ahead.normal, {0.0f, 1.0f});
        if (rise > 0.3f && rise < 2.4f && (slope < 8.0f || slope > 55.0f)) return true;
    }
    // A pit ahead: no ground in front of the front wheel; leave from the edge.
    if (!groundAt(1.5f, 1.0f, 5.0f) && !groundAt(0.6f, 1.0f, 5.0f)) return true;
    return TrapAhead();
}

bool Autopilot::TargetBetween(float nearX, float farX) const {
    const RaceHost* race = RaceHost::Instance;
    if (race == nullptr) return false;
    const float lo = std::min(nearX, farX);
    const float hi = std::max(nearX, farX);
    const engine::Vector3 me = player->BodyPosition();
    for (const BotController* bot : race->Bots()) {
        if (bot->isDead || !bot->isActive || bot->currentRound != player->currentRound) continue;
        const engine::Vector3 at = bot->BodyPosition();
        const float dx = at.x - me.x;
        if (dx >= lo && dx <= hi && std::fabs(at.y - me.y) < AutopilotReach::kHeight) return true;
    }
    return false;
}

void Autopilot::FindSentries() {
    const RaceHost* race = RaceHost::Instance;
    const engine::Transform* root = race != nullptr ? race->RoundRoot(player->currentRound) : nullptr;
    const uint64_t version = scene().hierarchyVersion();
    if (root == sentriesOf_ && version == sentriesVersion_) return;
    sentriesOf_ = root;
    sentriesVersion_ = version;
    sentries_.clear();
    goingFor_ = nullptr;
    if (root != nullptr) root->gameObject()->GetComponentsInChildren<Sentry>(sentries_, false);
}

bool Autopilot::MustWaitForSentry() {
    FindSentries();
    if (sentries_.empty()) {
        goingFor_ = nullptr;
        return false;
    }
    const engine::Vector3 p = player->BodyPosition();
    // The bike reaches about a unit either side of its middle; it sets off at about this
    // pace, and a brake slows it by about kBrake units per second each second.
    constexpr float kHalfBike = 1.0f;
    constexpr float kSetOff = 3.0f;
    constexpr float kSpare = 0.25f;  // seconds kept clear of a beam either side
    constexpr float kBrake = 0.8f;
    const float vx = std::fabs(player->GetRB()->velocity().x);
    // Far enough ahead to stop short of the beam at this speed.
    const float look = std::min(vx * vx / (2.0f * kBrake) + 0.4f, 14.0f);
    for (const Sentry* sentry : sentries_) {
        if (sentry->tip == nullptr || sentry->back == nullptr) continue;
        const engine::Vector2 tip = sentry->tip->position().xy();
        const engine::Vector2 dir = (tip - sentry->back->position().xy()).Normalized();
        // As far as its last beam reached (the ground it meets does not move); before its
        // first, as far as any beam can. The autopilot makes no query of its own here:
        // one the race does not make would sync the bodies at another moment.
        const float reach = sentry->beamReach() > 0.0f ? sentry->beamReach() : sentry->beamLength;
        const engine::Vector2 end = tip + dir * reach;
        const float lo = std::min(tip.x, end.x) - kHalfBike;
        const float hi = std::max(tip.x, end.x) + kHalfBike;
        // Only a beam across the bike's way, and only from short of it: once in, ride on.
        if (std::fabs(tip.y - p.y) > 2.0f || p.x >= lo || lo - p.x > look) continue;
        if (sentry == goingFor_) continue;
        // Waiting at the line when a beam has just gone out: the longest gap there will be,
        // so go now, and keep going.
        const bool justOut = !sentry->isBeaming() && sentry->chargeTimer <= 0.0f &&
                             sentry->TimeToBeam() >= sentry->delay + sentry->chargeTime - 0.1f;
        if (vx < 0.5f && justOut) {
            goingFor_ = sentry;
            continue;
        }
        const float speed = std::max(vx, kSetOff);
        if (sentry->BeamsBetween((lo - p.x) / speed - kSpare, (hi - p.x) / speed + kSpare)) return true;
    }
    return false;
}

void Autopilot::Update() {
    if (input_ == nullptr || player == nullptr) return;
    // A notice that waits for OK (the "you lost" box) is answered as a person would: the
    // confirm key, pressed and let go on alternate frames.
    const bool isNoticeUp = MessagePanel::Instance != nullptr && MessagePanel::Instance->isOpen();
    if (isNoticeUp || confirmHeld_) {
        confirmHeld_ = isNoticeUp && !confirmHeld_;
        Hold(confirm_, confirmHeld_);
    }
    const bool racing = player->isActive && !player->isDead && !player->isFinished;
    if (!racing) {
        Hold(throttle_, false);
        Hold(jump_, false);
        Hold(duck_, false);
        Hold(brake_, false);
        Hold(fire1_, false);
        Hold(fire2_, false);
        jumpHeld_ = false;
        duckHeld_ = false;
        brakeHeld_ = false;
        isWaiting_ = false;
        isWaitingForSentry_ = false;
        stuckTimer_ = 0.0f;
        return;
    }
    if (!isMeasured_ && player->isGround) MeasureBike();
    isWaitingForSentry_ = MustWaitForSentry();
    WatchSwing();
    Hold(throttle_, !isWaitingForSentry_);
    using R = AutopilotReach;
    Hold(fire1_, player->IsWeaponReady(0) && TargetBetween(R::kFrontNear, R::kFrontFar));
    Hold(fire2_, player->IsWeaponReady(1) && TargetBetween(R::kRearFar, R::kRearNear));
    const float dt = time().deltaTime;
    if (jumpHeld_) {
        // Release the next frame so every jump is its own press.
        Hold(jump_, false);
        jumpHeld_ = false;
    }
    if (cooldown_ > 0.0f) cooldown_ -= dt;

    const float x = player->BodyPosition().x;
    if (std::fabs(x - lastX_) > 0.2f) {
        lastX_ = x;
        stuckTimer_ = 0.0f;
    } else {
        stuckTimer_ += dt;
    }
    if (isWaiting_) stuckTimer_ = 0.0f;  // held back on purpose
    bool jump = false;
    if (player->isGround && cooldown_ <= 0.0f && !isWaiting_) {
        const bool probe = !probe_.Repeats(scene().GetSystem<engine::PhysicsWorld>()->stepCount(),
                                           player->BodyPosition().xy());
        jump = (probe && WantsJump()) || stuckTimer_ > 0.8f;
    }
    if (jump) {
        Hold(jump_, true);
        jumpHeld_ = true;
        cooldown_ = 0.25f;
        if (stuckTimer_ > 0.8f) stuckTimer_ = 0.0f;
    }
}

}  // namespace game
