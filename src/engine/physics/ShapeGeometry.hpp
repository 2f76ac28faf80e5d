#pragma once

#include <vector>

#include "engine/core/Vector2.hpp"

namespace engine {

// Outline helpers for building Box2D shapes, which must be convex with few vertices.
// Outlines are plain point lists; "ccw" means counter-clockwise (positive area).
class ShapeGeometry {
public:
    using Outline = std::vector<Vector2>;

    // Positive when counter-clockwise.
    static float SignedArea(const Outline& points);
    // Drops points closer than `minDistance` to the one kept before them; on a closed
    // outline the last point is also checked against the first.
    static void Weld(Outline& points, float minDistance, bool isClosed);
    // Drops the middle point of any three (cyclically) that lie on one line.
    static void RemoveCollinear(Outline& points);
    static bool IsConvex(const Outline& ccw);
    // No two non-adjacent edges of the closed outline touch.
    static bool IsSimple(const Outline& points);
    // A convex outline cut into fans sharing its first point, each of at most maxVertices.
    static void SplitConvex(const Outline& ccw, int maxVertices, std::vector<Outline>& out);
    // A simple outline cut into convex pieces of at most maxVertices (ear clipping, then
    // merging neighbours while they stay convex). False when no cut exists.
    static bool Decompose(const Outline& ccw, int maxVertices, std::vector<Outline>& out);
};

}  // namespace engine
