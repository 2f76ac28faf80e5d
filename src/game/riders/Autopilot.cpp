#include "game/riders/Autopilot.hpp"

#include <array>
#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/GameLayers.hpp"
#include "game/riders/PlayerController.hpp"

namespace game {

using engine::Vector2;

void Autopilot::Start() {
    input_ = scene().GetSystem<engine::Input>();
    if (input_ == nullptr) return;
    throttle_ = input_->actions().Find("Throttle");
    jump_ = input_->actions().Find("Jump");
    duck_ = input_->actions().Find("Duck");
}

void Autopilot::OnDisable() {
    if (input_ == nullptr) return;
    Hold(throttle_, false);
    Hold(jump_, false);
    Hold(duck_, false);
    jumpHeld_ = false;
    duckHeld_ = false;
}

void Autopilot::Hold(engine::ActionId action, bool held) {
    if (action.isValid()) input_->actions().SetActionOverride(action, held);
}

bool Autopilot::TrapAhead() {
    // A trap on the track (spikes, thorns, pools, fire) starting just ahead of the front
    // wheel: jump now and clear it. Swinging thorns hang above and are ducked instead.
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const engine::Vector3 p = player->BodyPosition();
    std::array<engine::Collider2D*, 4> found{};
    const int n = physics->OverlapBoxAll({p.x + 1.6f, p.y + 0.6f}, {2.2f, 1.2f}, 0.0f, found.data(),
                                         static_cast<int>(found.size()), GameLayers::TrapScanMask());
    for (int i = 0; i < n; ++i) {
        const engine::Collider2D* trap = found[static_cast<size_t>(i)];
        if (!trap->gameObject()->CompareTag("Trap")) continue;
        // Off the ground late enough to come down past it, yet before it: a trigger hurts
        // once the frame is in it (the taller, the sooner that is), a solid thorn stops
        // the front wheel already.
        const engine::Bounds2D box = trap->bounds();
        const float start = box.min.x - p.x;
        const float lead = trap->isTrigger ? 0.3f + 0.35f * (box.max.y - box.min.y) : 0.9f;
        if (start > lead && start < lead + 0.25f) return true;
    }
    return false;
}

bool Autopilot::WantsDuck() {
    // The thorn of a swinging bar low and close, or about to sweep down on the bike.
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    const engine::Vector3 p = player->BodyPosition();
    std::array<engine::Collider2D*, 4> found{};
    const int n = physics->OverlapBoxAll({p.x + 1.0f, p.y + 2.0f}, {5.0f, 3.0f}, 0.0f, found.data(),
                                         static_cast<int>(found.size()), GameLayers::TrapScanMask());
    for (int i = 0; i < n; ++i) {
        if (found[static_cast<size_t>(i)]->gameObject()->CompareTag("Thorn")) return true;
    }
    return false;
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

void Autopilot::Update() {
    if (input_ == nullptr || player == nullptr) return;
    const bool racing = player->isActive && !player->isDead && !player->isFinished;
    if (!racing) {
        Hold(throttle_, false);
        Hold(jump_, false);
        Hold(duck_, false);
        jumpHeld_ = false;
        duckHeld_ = false;
        stuckTimer_ = 0.0f;
        return;
    }
    const bool duck = WantsDuck();
    if (duck != duckHeld_) {
        Hold(duck_, duck);
        duckHeld_ = duck;
    }
    Hold(throttle_, true);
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
