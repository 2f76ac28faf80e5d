#pragma once

#include <vector>

#include "engine/render/Bounds2.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Shape.hpp"

namespace engine {

// Vector art: a short list of shapes in local units, tessellated once (by SpriteBuilder
// or the JSON loader) into a triangle mesh that renderers copy through their transform.
// Sprites are shared: whoever builds or loads one owns it (usually a SpriteLibrary) and
// renderers point at it.
class Sprite {
public:
    Sprite() = default;

    const std::vector<Shape>& shapes() const { return shapes_; }
    const Mesh& mesh() const { return mesh_; }
    // Local box around every triangle, feathers included.
    const Bounds2& bounds() const { return bounds_; }
    int triangleCount() const { return mesh_.triangleCount(); }
    bool isEmpty() const { return mesh_.isEmpty(); }

private:
    friend class SpriteBuilder;

    std::vector<Shape> shapes_;
    Mesh mesh_;
    Bounds2 bounds_;
};

}  // namespace engine
