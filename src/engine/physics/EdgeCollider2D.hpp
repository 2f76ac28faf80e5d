#pragma once

#include <vector>

#include "engine/physics/Collider2D.hpp"

namespace engine {

// A polyline (a Box2D chain, so wheels roll smoothly over its joints) in the object's
// local space. Chains are one-sided:
//   open: solid on the left of the walking direction, so a ground outline listed left to
//         right is solid from above; bodies coming from the other side pass through;
//   loop (isLoop): solid from outside, whichever the winding.
// Rays hit chains from both sides. Chains have no area, hence no mass and no inside.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    bool isLoop = false;

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool HaveShapeSettingsChanged() const override;
    void RememberShapeSettings() override;

private:
    std::vector<Vector2> appliedPoints_;
    bool appliedLoop_ = false;
};

}  // namespace engine
