#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RectF.hpp"

namespace engine {

class Sprite;

// Shape helpers of the UI's graphics: partial fills and sprites fitted into boxes.
class UIGeometry {
public:
    // Keeps the part of a convex outline on one side of an axis line: x <= at (or >= at when
    // `isKeepAbove`) for `isVertical` false, y likewise for true.
    static void ClipToLine(const std::vector<Vector2>& in, bool isVertical, float at, bool isKeepAbove,
                           std::vector<Vector2>& out);
    // The part of a convex outline swept from the top around `center` by `fraction` of a
    // turn, clockwise on screen (y down) or not: a pie slice of the outline.
    static void Sweep(const std::vector<Vector2>& outline, Vector2 center, float fraction, bool isClockwise,
                      std::vector<Vector2>& out);
    // Fills a convex outline with triangles stacked top to bottom, each spanning a thin
    // band of rows: rasterisers that walk a triangle's bounding box (SDL's software one)
    // then touch each pixel about once, where a fan from one corner would sweep most of the
    // shape for every thin triangle. The straight middle of a rounded box comes out as one
    // plain rectangle of two triangles.
    static void FillConvex(Mesh& mesh, const std::vector<Vector2>& outline, uint32_t rgba);
    static bool IsConvex(const std::vector<Vector2>& outline);
    // Drops repeated points and turns the outline counter-clockwise (positive area), as the
    // tessellator's bands expect.
    static void Clean(std::vector<Vector2>& outline);
    // A sprite's mesh (art y up) centred in `box`, scaled to fit it (keeping its aspect, or
    // stretched), colours multiplied by `tint`.
    static void AppendSprite(Mesh& out, const Sprite& sprite, const RectF& box, Color tint,
                             bool isPreserveAspect);
};

}  // namespace engine
