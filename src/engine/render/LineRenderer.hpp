#pragma once

#include <span>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Shape.hpp"

namespace engine {

// A thick polyline re-tessellated every frame: ropes, aim lines, debug paths. Points are
// in world space, or local to the transform when useWorldSpace is off. Width and colour
// run from the first point to the last.
class LineRenderer : public Drawable {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    LineCap cap = LineCap::Round;

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }

    void SetPositions(std::span<const Vector2> points) { points_.assign(points.begin(), points.end()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector2 point);
    Vector2 GetPosition(int index) const;
    int positionCount() const { return static_cast<int>(points_.size()); }

    void Draw(DrawList& list, const Affine2& world) override;
    bool GetWorldBounds(const Affine2& world, Bounds2& out) const override;

private:
    std::vector<Vector2> points_;
    std::vector<Vector2> worldPoints_;
};

}  // namespace engine
