#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"
#include "engine/core/Vector3.hpp"
#include "game/riders/CameraTuning.hpp"

namespace engine {
class Camera;
class Rigidbody2D;
}  // namespace engine

namespace game {

// Moves the game camera: a rig follows one rider's body with an offset and easing,
// stops following when it reaches the round's goal, zooms smoothly and shakes the
// view. The camera itself is the rig's child and moves only for shakes.
class CameraFlow : public engine::Component, public engine::Published<CameraFlow> {
public:
    engine::Transform* _transform = nullptr;
    engine::Transform* camTransform = nullptr;
    engine::Camera* cam = nullptr;
    engine::Transform* goal = nullptr;
    engine::Rigidbody2D* target = nullptr;
    bool isActive = false;
    engine::Vector3 offset;  // from CameraTuning, see Configure
    float goalX = -1.0f;
    float defaultCamSize = 0.0f;
    float shakeTimer = 0.0f;
    float shakePower = 0.0f;
    engine::Vector3 defaultPos;
    bool startRace = false;
    float zoomTarget = 5.0f;
    bool canZoom = false;
    bool didArrive = false;
    // The round in view: the arena draws that round's world and riders only.
    int round = 0;
    // Framing: while the followed rider is high above the ground under it (a jump, a
    // drop), the view lowers, and if it must, widens, so that ground stays in frame.
    // `frameZoom` is that widening, added to the size the zoom calls above ask for.
    float frameZoom = 0.0f;
    float frameHeadroom = 2.3f;      // kept in view above the bike's origin (rear wheel contact)
    float frameGroundInView = 0.8f;  // ground kept in view under the rider
    float maxFrameZoom = 3.0f;

    CameraFlow() { Configure(CameraTuning()); }
    // Takes the framing from the tuning (content/tuning.json).
    void Configure(const CameraTuning& tuning);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void Follow(engine::Rigidbody2D* followTarget, engine::Transform* roundGoal, int followRound);
    // Puts the rig over the start of `viewRound` while riders change rounds (following off).
    void ShowRound(int viewRound);
    void ChangeTarget(engine::Rigidbody2D* followTarget) { target = followTarget; }
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    // No shake at all while "ReducedShake" is 1 in the profile.
    void Shake(float power, float timer);
    bool isShaking() const { return shakeTimer > 0.0f; }
    void Clear();

    // The orthographic size the zoom calls ask for, before any framing.
    float zoomSize() const { return zoomSize_; }

private:
    engine::Sequence DoResetZoom();
    engine::Vector3 TargetPosition() const;
    // The rig height that keeps both the target and the ground under it in view, and
    // the widening that needs; `wantY` is the height plain following asks for.
    float FrameHeight(engine::Vector3 target, float wantY, float& neededZoom) const;
    void ApplySize();

    float zoomSize_ = 4.2f;
};

}  // namespace game
