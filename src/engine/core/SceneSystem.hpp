#pragma once

namespace engine {

// A scene-wide service the frame loop drives (the physics world, the renderer's
// registry). Systems outlive every object of their scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every component's FixedUpdate, once per fixed step.
    virtual void FixedStep(float dt) {}
    // At the start of every frame, before any fixed step.
    virtual void FrameStart() {}
    // After LateUpdate.
    virtual void FrameEnd() {}
};

}  // namespace engine
