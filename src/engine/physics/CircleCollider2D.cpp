/*
 * Builds a circle collider in the body's space, and remembers the radius it used so the base class
 * can tell when a rebuild is due.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Box2DMath.hpp"

namespace engine {

void CircleCollider2D::BuildShapes(const Affine2& toBody) {
    const Vector2 scale = toBody.Scale();
    // Scale factors of 2 and -3 turn radius 0.5 into 1.5.
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!(r > 0.0f)) {
        Warn("CircleCollider2D needs a positive radius");
        return;
    }
    b2CircleShape shape;
    shape.m_p = ToB2(toBody.Apply(offset));
    shape.m_radius = r;
    AddShape(shape);
}

bool CircleCollider2D::HaveShapeSettingsChanged() const { return radius != appliedRadius_; }

void CircleCollider2D::RememberShapeSettings() { appliedRadius_ = radius; }

}  // namespace engine
