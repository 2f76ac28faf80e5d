#pragma once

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
    // A sprite's mesh (art y up) centred in `box`, scaled to fit it (keeping its aspect, or
    // stretched), colours multiplied by `tint`.
    static void AppendSprite(Mesh& out, const Sprite& sprite, const RectF& box, Color tint,
                             bool isPreserveAspect);
};

}  // namespace engine
