/*
 * Steers the race camera by moving a rig in physics steps and sizing the view of its child camera.
 * After Follow(), FixedUpdate() eases the rig toward the rider until it nears the goal; from then
 * on x stays put and just the height follows. The view size is the sum of zoomSize_, driven by the
 * zoom calls, and frameZoom, the widening FrameHeight() asks for. Awake() must come before
 * Follow(), ShowRound() and Clear(), which need the _transform it stores.
 */
#include "game/riders/CameraFlow.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/GameLayers.hpp"

namespace game {

using engine::Vector3;

namespace {
// How far down the ground under the rider is looked for.
constexpr float kGroundProbe = 30.0f;
}  // namespace

// Runs from the constructor too, before the camera is looked up, so it may only store values.
void CameraFlow::Configure(const CameraTuning& tuning) {
    offset = {tuning.offset.x, tuning.offset.y, 0.0f};
    defaultCamSize = tuning.defaultCamSize;
    frameHeadroom = tuning.frameHeadroom;
    frameGroundInView = tuning.frameGroundInView;
    maxFrameZoom = tuning.maxFrameZoom;
}

void CameraFlow::Awake() {
    cam = GetComponentInChildren<engine::Camera>(true);
    Publish();
    _transform = transform();
    camTransform = cam != nullptr ? cam->transform() : nullptr;
    if (camTransform != nullptr) defaultPos = camTransform->localPosition();
    zoomSize_ = cam != nullptr ? cam->orthographicSize : defaultCamSize;
    // The rig moves in physics steps; drawing blends its steps like a body's.
    _transform->SetInterpolated(true);
}

Vector3 CameraFlow::TargetPosition() const {
    const engine::Vector2 p = target->position();
    return {p.x, p.y, 0.0f};
}

void CameraFlow::Follow(engine::Rigidbody2D* followTarget, engine::Transform* roundGoal, int followRound) {
    didArrive = false;
    goal = roundGoal;
    target = followTarget;
    isActive = true;
    startRace = false;
    round = followRound;
    goalX = roundGoal != nullptr ? roundGoal->localPosition().x : -1.0f;
    // Rounds lie 20 units below one another: with offset.y at 2.5, round 2 starts the rig at 2.5 -
    // 40 = -37.5.
    _transform->SetLocalPosition({0.0f, offset.y - 20.0f * static_cast<float>(followRound), 0.0f});
    zoomSize_ = defaultCamSize;
    frameZoom = 0.0f;
    ApplySize();
    offset.x = 0.0f;
}

void CameraFlow::ShowRound(int viewRound) {
    isActive = false;
    round = viewRound;
    _transform->SetLocalPosition({0.0f, 1.0f - 20.0f * static_cast<float>(viewRound), 0.0f});
}

void CameraFlow::ApplySize() {
    if (cam != nullptr) cam->orthographicSize = zoomSize_ + frameZoom;
}

// Casts a ray down from 0.5 above the rider and fits the height between two limits. With the
// default tuning and ground at 0, the rig may be at most 4.2 - 0.8 = 3.4 high: a rider at 3 asks
// for 5.5 and gets 3.4. At 7 the head limit needs at least 5.1, so both no longer fit; the result
// is the middle, 4.25, with 0.85 of widening. Without physics or ground in reach, wantY passes
// through and no widening is asked.
float CameraFlow::FrameHeight(Vector3 t, float wantY, float& neededZoom) const {
    neededZoom = 0.0f;
    auto* physics = scene().GetSystem<engine::PhysicsWorld>();
    if (physics == nullptr) return wantY;
    const engine::RaycastHit2D hit =
        physics->Raycast({t.x, t.y + 0.5f}, {0.0f, -1.0f}, kGroundProbe, GameLayers::GroundMask());
    if (!hit) return wantY;
    const float ground = hit.point.y;
    const float head = t.y + frameHeadroom;
    // The highest rig that still shows the ground, the lowest that still shows the rider.
    const float highest = ground + zoomSize_ - frameGroundInView;
    const float lowest = head - zoomSize_;
    if (lowest <= highest) return std::clamp(wantY, lowest, highest);
    // Too high to show both: widen, unless a zoom in (bullet time) asks for a close view.
    if (zoomSize_ >= defaultCamSize - 0.05f) {
        neededZoom = std::min(maxFrameZoom, (head - ground + frameGroundInView) / 2.0f - zoomSize_);
    }
    return (head + ground - frameGroundInView) / 2.0f;
}

void CameraFlow::ZoomIn() {
    zoomTarget = defaultCamSize - 1.5f;
    canZoom = true;
}

void CameraFlow::ZoomOut() {
    zoomTarget = defaultCamSize + 0.8f;
    canZoom = true;
}

void CameraFlow::ResetZoom() {
    zoomTarget = defaultCamSize;
    canZoom = true;
}

void CameraFlow::Shake(float power, float timer) {
    // A player who finds the shaking too much turns it off in the settings.
    if (engine::SettingsStore::Instance->GetInt("ReducedShake", 0) != 0) return;
    shakePower = power;
    shakeTimer = timer;
}

void CameraFlow::FixedUpdate() {
    float neededZoom = 0.0f;
    if (isActive) {
        if (target == nullptr) return;
        const Vector3 t = TargetPosition();
        if (t.x + offset.x <= 0.0f) return;  // wait until the rider passes the start
        const Vector3 rig = _transform->localPosition();
        // Stops 7.19 short of the goal: with the goal at x 100, following ends once the rig passes
        // 92.81. The rest of this step still runs; from the next one the branch below holds x.
        if (rig.x > goalX - 6.0f - 1.19f) {
            didArrive = true;
            isActive = false;
            StartSequence(DoResetZoom());
        }
        if (startRace) {
            // Closes 5% of the gap to 1 each step, so from 0 it takes 77 steps to pass 0.98.
            offset.x = offset.x + (1.0f - offset.x) * 0.05f;
            if (offset.x > 0.98f) startRace = false;
        }
        const Vector3 want{t.x + offset.x, FrameHeight(t, t.y + offset.y, neededZoom), 0.0f};
        _transform->SetLocalPosition(Vector3::Lerp(rig, want, 0.2f));
        if (canZoom) {
            if (std::fabs(zoomSize_ - zoomTarget) > 0.05f) {
                zoomSize_ += (zoomTarget - zoomSize_) * 0.05f;
            } else {
                zoomSize_ = zoomTarget;
                canZoom = false;
            }
        }
    } else if (didArrive && target != nullptr) {
        const Vector3 rig = _transform->localPosition();
        const Vector3 t = TargetPosition();
        const Vector3 want{rig.x, FrameHeight(t, t.y + offset.y, neededZoom), 0.0f};
        _transform->SetLocalPosition(Vector3::Lerp(rig, want, 0.2f));
    }
    // Widen quickly as the rider rises, narrow gently after it lands.
    frameZoom += (neededZoom - frameZoom) * (neededZoom > frameZoom ? 0.1f : 0.04f);
    if (std::fabs(frameZoom - neededZoom) < 0.005f) frameZoom = neededZoom;
    ApplySize();
}

// Spreads the return over frames, each closing a fifth of the gap: from 5.0 to 4.2 it takes 17
// frames to come within 0.02. The size is then set exactly, since easing only approaches it.
engine::Sequence CameraFlow::DoResetZoom() {
    while (std::fabs(zoomSize_ - defaultCamSize) > 0.02f) {
        zoomSize_ += (defaultCamSize - zoomSize_) * 0.2f;
        ApplySize();
        co_await engine::NextFrame();
    }
    zoomSize_ = defaultCamSize;
    ApplySize();
}

void CameraFlow::Update() {
    if (camTransform == nullptr) return;
    if (shakeTimer >= 0.0f) {
        // Each shaken frame adds a random push to wherever the last one left the camera, keeping
        // z. Once the timer drops below zero, the branch below halves the distance to defaultPos
        // each frame.
        const Vector3 r = CosmeticRand().insideUnitSphere() * shakePower;
        const Vector3 p = camTransform->position();
        camTransform->SetPosition({p.x + r.x, p.y + r.y, p.z});
        shakeTimer -= time().deltaTime;
    } else if (camTransform->localPosition().x != 0.0f) {
        camTransform->SetLocalPosition(Vector3::Lerp(camTransform->localPosition(), defaultPos, 0.5f));
    }
}

// With no target and both flags off, FixedUpdate() leaves the rig at the origin until Follow() or
// ShowRound() moves it.
void CameraFlow::Clear() {
    didArrive = false;
    isActive = false;
    goal = nullptr;
    target = nullptr;
    _transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    round = 0;
    zoomSize_ = defaultCamSize;
    frameZoom = 0.0f;
    ApplySize();
    startRace = false;
}

}  // namespace game
