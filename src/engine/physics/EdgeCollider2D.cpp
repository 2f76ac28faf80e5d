#include "engine/physics/EdgeCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/Box2DMath.hpp"
#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

void EdgeCollider2D::BuildShapes(const Affine2& toBody) {
    ShapeGeometry::Outline line;
    line.reserve(points.size());
    for (const Vector2& p : points) line.push_back(toBody.Apply(offset + p));
    // Box2D refuses chain links shorter than its linear slop.
    ShapeGeometry::Weld(line, b2_linearSlop * 1.01f, isLoop);
    std::vector<b2Vec2> vertices;
    b2ChainShape chain;
    if (isLoop) {
        if (line.size() < 3) {
            Warn("EdgeCollider2D loop needs at least three distinct points; nothing built");
            return;
        }
        // Box2D loops are solid from outside when counter-clockwise.
        if (ShapeGeometry::SignedArea(line) < 0.0f) std::reverse(line.begin(), line.end());
        for (const Vector2& p : line) vertices.push_back(ToB2(p));
        chain.CreateLoop(vertices.data(), static_cast<int32>(vertices.size()));
    } else {
        if (line.size() < 2) {
            Warn("EdgeCollider2D needs at least two distinct points; nothing built");
            return;
        }
        // Box2D chains are solid on the right of their walking direction; ours promise the
        // left, unless a mirroring scale has flipped the order already.
        const bool isMirrored = toBody.a * toBody.d - toBody.b * toBody.c < 0.0f;
        if (!isMirrored) std::reverse(line.begin(), line.end());
        for (const Vector2& p : line) vertices.push_back(ToB2(p));
        const size_t n = vertices.size();
        // Ghost ends continue the first and last links, so nothing snags on the ends.
        const b2Vec2 before = vertices[0] + (vertices[0] - vertices[1]);
        const b2Vec2 after = vertices[n - 1] + (vertices[n - 1] - vertices[n - 2]);
        chain.CreateChain(vertices.data(), static_cast<int32>(n), before, after);
    }
    AddShape(chain);
}

bool EdgeCollider2D::HaveShapeSettingsChanged() const {
    return points != appliedPoints_ || isLoop != appliedLoop_;
}

void EdgeCollider2D::RememberShapeSettings() {
    appliedPoints_ = points;
    appliedLoop_ = isLoop;
}

}  // namespace engine
