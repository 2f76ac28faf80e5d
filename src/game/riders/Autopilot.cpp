#include "game/riders/Autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/combat/Sentry.hpp"
#include "game/riders/BotController.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/RaceHost.hpp"

namespace game {

using engine::Vector2;

void Autopilot::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (input_ == nullptr) return;
    throttle_ = input_->actions().Find("Throttle");
    jump_ = input_->actions().Find("Jump");
    fire1_ = input_->actions().Find("FirePrimary");
    fire2_ = input_->actions().Find("FireSecondary");
    brake_ = input_->actions().Find("Brake");
}

void Autopilot::OnDisable() {
    if (input_ == nullptr) return;
    Hold(throttle_, false);
    Hold(jump_, false);
    Hold(fire1_, false);
    Hold(fire2_, false);
    Hold(brake_, false);
    jumpHeld_ = false;
    braking_ = false;
}

void Autopilot::Hold(engine::ActionId action, bool held) {
    if (action.isValid() && !isWatchOnly) input_->actions().SetActionOverride(action, held);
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
    return false;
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
    const bool racing = player->isActive && !player->isDead && !player->isFinished;
    if (!racing) {
        Hold(throttle_, false);
        Hold(jump_, false);
        Hold(fire1_, false);
        Hold(fire2_, false);
        Hold(brake_, false);
        jumpHeld_ = false;
        braking_ = false;
        stuckTimer_ = 0.0f;
        return;
    }
    const bool wait = MustWaitForSentry();
    if (wait != braking_) {
        Hold(brake_, wait);
        braking_ = wait;
    }
    Hold(throttle_, !wait);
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
    bool jump = false;
    if (player->isGround && cooldown_ <= 0.0f) {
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
