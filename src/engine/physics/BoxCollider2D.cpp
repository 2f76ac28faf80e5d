/*
 * Builds a box collider as a Box2D polygon in the body's space. The base class calls BuildShapes
 * during a build and uses the other two overrides to notice later edits to size or edge radius.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

void BoxCollider2D::BuildShapes(const Affine2& toBody) {
    const Vector2 h = size * 0.5f;
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(h.x > 0.0f) || !(h.y > 0.0f)) {
        Warn("BoxCollider2D needs a positive size");
        return;
    }
    // Mapped corner by corner, so rotation and non-uniform scale of the object come through.
    const std::array<Vector2, 4> corners = {
        toBody.Apply(offset + Vector2{-h.x, -h.y}), toBody.Apply(offset + Vector2{h.x, -h.y}),
        toBody.Apply(offset + Vector2{h.x, h.y}), toBody.Apply(offset + Vector2{-h.x, h.y})};
    const Vector2 scale = toBody.Scale();
    // The larger axis scales the rounding: radius 0.1 under scale 2 by 3 adds 0.3.
    const float rounding = std::max(edgeRadius, 0.0f) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    b2PolygonShape shape;
    if (!MakePolygon(corners.data(), corners.size(), b2_polygonRadius + rounding, shape)) {
        Warn("BoxCollider2D is too small to build");
        return;
    }
    AddShape(shape);
}

bool BoxCollider2D::HaveShapeSettingsChanged() const {
    return !(size == appliedSize_) || edgeRadius != appliedEdgeRadius_;
}

void BoxCollider2D::RememberShapeSettings() {
    appliedSize_ = size;
    appliedEdgeRadius_ = edgeRadius;
}

}  // namespace engine
