/*
 * Turns the authored points into Box2D polygons in body space. The outline is welded, stripped of
 * collinear points, wound one way and cut into convex pieces, and each piece that makes a valid
 * polygon becomes its own shape.
 */
#include "engine/physics/PolygonCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

void PolygonCollider2D::BuildShapes(const Affine2& toBody) {
    ShapeGeometry::Outline outline;
    outline.reserve(points.size());
    for (const Vector2& p : points) outline.push_back(toBody.Apply(offset + p));
    ShapeGeometry::Weld(outline, b2_linearSlop, true);
    ShapeGeometry::RemoveCollinear(outline);
    const float area = ShapeGeometry::SignedArea(outline);
    // Counted after welding, so four points of which two coincide pass as three.
    if (outline.size() < 3 || std::fabs(area) < 1e-7f) {
        Warn("PolygonCollider2D needs at least three points enclosing an area; nothing built");
        return;
    }
    // Whichever way the points were wound, the signed area is positive from here on, so the
    // convexity test and splitting see one winding.
    if (area < 0.0f) std::reverse(outline.begin(), outline.end());

    std::vector<ShapeGeometry::Outline> pieces;
    if (ShapeGeometry::IsConvex(outline)) {
        ShapeGeometry::SplitConvex(outline, b2_maxPolygonVertices, pieces);
    } else if (!ShapeGeometry::Decompose(outline, b2_maxPolygonVertices, pieces)) {
        Warn("PolygonCollider2D outline crosses itself; nothing built");
        return;
    }
    for (const ShapeGeometry::Outline& piece : pieces) {
        b2PolygonShape shape;
        if (MakePolygon(piece.data(), piece.size(), b2_polygonRadius, shape)) AddShape(shape);
    }
}

bool PolygonCollider2D::HaveShapeSettingsChanged() const { return points != appliedPoints_; }

void PolygonCollider2D::RememberShapeSettings() { appliedPoints_ = points; }

}  // namespace engine
