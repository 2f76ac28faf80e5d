#pragma once

#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/Drawable.hpp"

namespace engine {

// A ribbon left behind a moving object (the boost trail behind a bike). It records where
// its transform is drawn (RenderMatrix, so it follows interpolated bodies without steps)
// into a fixed ring of points: a point is added once the object has moved
// minVertexDistance from the last one, and dropped `time` seconds after it was added. The
// newest end always reaches the object itself.
//
// Width and colour go by a point's age: startWidth/startColor where the object is,
// endWidth/endColor where points are about to expire, so with emitting off the whole
// trail thins and fades away. Each point's cross-section is shared by the segments on
// both sides, mitred at bends and doubled (one square to each segment, the wedge between
// filled) at hairpins, so the ribbon never cracks.
//
// Points are taken while drawing (the drawn pose exists only then), so a trail is never
// culled: one that leaves the view keeps its history. Clear() before teleporting the
// object, or a streak is drawn across the jump.
class TrailRenderer : public Drawable {
public:
    bool emitting = true;  // when false no new points are added; the trail fades out
    float time = 0.5f;     // seconds a point lives
    float startWidth = 0.25f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    // Share of the half width that fades out towards the edges: 0 is a crisp ribbon with
    // a one-pixel soft edge, 1 a glow that is only opaque along its middle.
    float softness = 0.0f;
    // Ring size; when full, the oldest point makes way.
    int maxPoints = 64;
    bool useUnscaledTime = false;

    // Removes every point.
    void Clear();
    int pointCount() const { return count_; }
    // Recorded points, oldest first (the live end at the object is not one of them).
    Vector2 GetPoint(int index) const;

    void Draw(DrawList& list, const Affine2& world) override;

protected:
    void OnDrawableEnable() override { Clear(); }

private:
    struct Point {
        Vector2 position;
        double birth = 0.0;
    };

    double Now() const;
    void EnsureRing();
    const Point& At(int index) const;
    void Push(Vector2 position, double now);

    std::vector<Point> ring_;
    int first_ = 0;  // ring index of the oldest point
    int count_ = 0;
};

}  // namespace engine
