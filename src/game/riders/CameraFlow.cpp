#include "game/riders/CameraFlow.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"

namespace game {

using engine::Vector3;

void CameraFlow::Configure(const CameraTuning& tuning) {
    offset = {tuning.offset.x, tuning.offset.y, 0.0f};
    defaultCamSize = tuning.defaultCamSize;
}

void CameraFlow::Awake() {
    cam = GetComponentInChildren<engine::Camera>(true);
    Publish();
    _transform = transform();
    camTransform = cam != nullptr ? cam->transform() : nullptr;
    if (camTransform != nullptr) defaultPos = camTransform->localPosition();
    // The rig moves in physics steps; drawing blends its steps like a body's.
    _transform->SetInterpolated(true);
}

Vector3 CameraFlow::TargetPosition() const {
    const engine::Vector2 p = target->position();
    return {p.x, p.y, 0.0f};
}

void CameraFlow::Follow(engine::Rigidbody2D* followTarget, engine::Transform* roundGoal, int round) {
    didArrive = false;
    goal = roundGoal;
    target = followTarget;
    isActive = true;
    startRace = false;
    goalX = roundGoal != nullptr ? roundGoal->localPosition().x : -1.0f;
    _transform->SetLocalPosition({0.0f, offset.y - 20.0f * static_cast<float>(round), 0.0f});
    if (cam != nullptr) cam->orthographicSize = defaultCamSize;
    offset.x = 0.0f;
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
    shakePower = power;
    shakeTimer = timer;
}

void CameraFlow::FixedUpdate() {
    if (isActive) {
        if (target == nullptr) return;
        const Vector3 t = TargetPosition();
        if (t.x + offset.x <= 0.0f) return;  // wait until the rider passes the start
        const Vector3 rig = _transform->localPosition();
        if (rig.x > goalX - 6.0f - 1.19f) {
            didArrive = true;
            isActive = false;
            StartSequence(DoResetZoom());
        }
        if (startRace) {
            offset.x = offset.x + (1.0f - offset.x) * 0.05f;
            if (offset.x > 0.98f) startRace = false;
        }
        const Vector3 want{t.x + offset.x, t.y + offset.y, 0.0f};
        _transform->SetLocalPosition(Vector3::Lerp(rig, want, 0.2f));
        if (canZoom && cam != nullptr) {
            if (std::fabs(cam->orthographicSize - zoomTarget) > 0.05f) {
                cam->orthographicSize += (zoomTarget - cam->orthographicSize) * 0.05f;
            } else {
                cam->orthographicSize = zoomTarget;
                canZoom = false;
            }
        }
    } else if (didArrive && target != nullptr) {
        const Vector3 rig = _transform->localPosition();
        const Vector3 want{rig.x, TargetPosition().y + offset.y, 0.0f};
        _transform->SetLocalPosition(Vector3::Lerp(rig, want, 0.2f));
    }
}

engine::Sequence CameraFlow::DoResetZoom() {
    while (cam != nullptr && std::fabs(cam->orthographicSize - defaultCamSize) > 0.02f) {
        cam->orthographicSize += (defaultCamSize - cam->orthographicSize) * 0.2f;
        co_await engine::NextFrame();
    }
    if (cam != nullptr) cam->orthographicSize = defaultCamSize;
}

void CameraFlow::Update() {
    if (camTransform == nullptr) return;
    if (shakeTimer >= 0.0f) {
        const Vector3 r = Rand().insideUnitSphere() * shakePower;
        const Vector3 p = camTransform->position();
        camTransform->SetPosition({p.x + r.x, p.y + r.y, p.z});
        shakeTimer -= time().deltaTime;
    } else if (camTransform->localPosition().x != 0.0f) {
        camTransform->SetLocalPosition(Vector3::Lerp(camTransform->localPosition(), defaultPos, 0.5f));
    }
}

void CameraFlow::Clear() {
    didArrive = false;
    isActive = false;
    goal = nullptr;
    target = nullptr;
    _transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (cam != nullptr) cam->orthographicSize = defaultCamSize;
    startRace = false;
}

}  // namespace game
