#pragma once

#include <vector>

#include "engine/physics/Collider2D.hpp"

namespace engine {

// A closed outline in the object's local space, in either winding. Box2D takes convex
// polygons of up to 8 vertices: a larger convex outline is split into fans, a concave one
// into convex pieces; an outline that crosses itself builds nothing and says so in the log.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;

protected:
    void BuildShapes(const Affine2& toBody) override;
    bool HaveShapeSettingsChanged() const override;
    void RememberShapeSettings() override;

private:
    std::vector<Vector2> appliedPoints_;
};

}  // namespace engine
