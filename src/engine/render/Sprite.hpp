#pragma once

#include <vector>

#include "engine/render/Bounds2.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Shape.hpp"

namespace engine {

// Vector art: a short list of shapes in local units, tessellated once into a triangle
// mesh that renderers copy through their transform. Sprites are shared: whoever builds or
// loads one owns it (usually a SpriteLibrary) and renderers point at it.
//
// The mesh is made the first time it (or the bounds) is asked for, so a run that never
// draws (headless) never tessellates; Tessellate() makes it ahead of the first frame.
// One thread at a time may ask (the one that draws, once the art is handed to it).
class Sprite {
public:
    Sprite() = default;

    const std::vector<Shape>& shapes() const { return shapes_; }
    const Mesh& mesh() const {
        Tessellate();
        return mesh_;
    }
    // Local box around every triangle, feathers included.
    const Bounds2& bounds() const {
        Tessellate();
        return bounds_;
    }
    int triangleCount() const { return mesh().triangleCount(); }
    bool isEmpty() const { return mesh().isEmpty(); }
    void Tessellate() const;

private:
    friend class SpriteBuilder;

    std::vector<Shape> shapes_;
    float pixelSize_ = 0.0f;
    float featherPixels_ = 1.0f;
    mutable bool isTessellated_ = true;
    mutable Mesh mesh_;
    mutable Bounds2 bounds_;
};

}  // namespace engine
