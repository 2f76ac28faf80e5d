/*
 * Keeps a list of points and strokes them into the frame's draw list on each Draw. Points are
 * stored as given; in local mode Draw and GetWorldBounds each apply the transform, so a moving
 * object needs no update here.
 */
#include "engine/render/LineRenderer.hpp"

#include <algorithm>

#include "engine/render/DrawList.hpp"

namespace engine {

void LineRenderer::SetPositionCount(int count) { points_.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector2 point) {
    if (index < 0 || index >= positionCount()) return;
    points_[static_cast<size_t>(index)] = point;
}

Vector2 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)];
}

void LineRenderer::Draw(DrawList& list, const Affine2& world) {
    if (points_.empty()) return;
    std::span<const Vector2> points(points_);
    if (!useWorldSpace) {
        // Only the points are transformed; the widths are not scaled with them.
        worldPoints_.clear();
        for (const Vector2 p : points_) worldPoints_.push_back(world.Apply(p));
        // The span is taken after the loop, since push_back may move the storage.
        points = worldPoints_;
    }
    StrokeStyle style;
    style.width = startWidth;
    style.endWidth = endWidth;
    style.color = startColor;
    style.endColor = endColor;
    style.cap = cap;
    style.closed = loop;
    style.feather = list.tessellator().featherWidth();
    list.AddPolyline(points, style);
}

bool LineRenderer::GetWorldBounds(const Affine2& world, Bounds2& out) const {
    out = {};
    for (const Vector2 p : points_) out.Encapsulate(useWorldSpace ? p : world.Apply(p));
    // The points are just the centre line, so the box is padded for the stroke's thickness.
    out.Expand(std::max(startWidth, endWidth));
    return true;
}

}  // namespace engine
