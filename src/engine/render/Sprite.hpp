#pragma once

#include <span>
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
    // A stretch of the mesh's triangles, in paint order, with the box around them. A long
    // sprite (a round's ground) is cut into pieces, so that a frame copies only the pieces
    // in view: leaving out triangles that are wholly out of view changes no pixel.
    struct Piece {
        int vertexStart = 0;
        int vertexCount = 0;
        int indexStart = 0;
        int indexCount = 0;
        Bounds2 bounds;
    };
    // Sprites of fewer triangles than two pieces' worth stay whole.
    static constexpr int kPieceTriangles = 128;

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
    // Empty for a sprite drawn whole.
    std::span<const Piece> pieces() const {
        Tessellate();
        return pieces_;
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
    mutable std::vector<Piece> pieces_;

    void CutIntoPieces() const;
};

}  // namespace engine
