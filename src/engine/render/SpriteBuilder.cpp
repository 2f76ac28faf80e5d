/*
 * Gathers shapes through chained calls and turns them into a Sprite whose triangles are made
 * later. Each shape call fills one Shape record and hands it to Add; Build copies the list and the
 * two tessellation settings into a sprite that is marked as still to be tessellated. The first
 * request for that sprite's mesh, bounds or pieces runs Tessellate, which converts the shapes in
 * order, boxes the vertices and cuts a long mesh into index ranges.
 */
#include "engine/render/SpriteBuilder.hpp"

#include <algorithm>

namespace engine {

SpriteBuilder& SpriteBuilder::PixelSize(float units) {
    tessellator_.SetPixelSize(units);
    return *this;
}

SpriteBuilder& SpriteBuilder::FeatherPixels(float pixels) {
    tessellator_.SetFeatherPixels(pixels);
    return *this;
}

SpriteBuilder& SpriteBuilder::Polygon(std::span<const Vector2> points, const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::Polygon;
    s.points.assign(points.begin(), points.end());
    s.style = style;
    return Add(std::move(s));
}

SpriteBuilder& SpriteBuilder::Polygon(std::initializer_list<Vector2> points, const ShapeStyle& style) {
    // The span views the list's own storage, which lasts for this call; that is enough because the
    // span overload copies the points.
    return Polygon(std::span<const Vector2>(points.begin(), points.size()), style);
}

SpriteBuilder& SpriteBuilder::Circle(Vector2 center, float radius, const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::Circle;
    s.center = center;
    s.radius = radius;
    // The tessellator sizes a circle by radius alone; radii is kept equal so that both fields
    // agree.
    s.radii = {radius, radius};
    s.style = style;
    return Add(std::move(s));
}

SpriteBuilder& SpriteBuilder::Ellipse(Vector2 center, Vector2 radii, float degrees, const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::Ellipse;
    s.center = center;
    s.radii = radii;
    s.rotation = degrees;
    s.style = style;
    return Add(std::move(s));
}

SpriteBuilder& SpriteBuilder::Capsule(Vector2 a, Vector2 b, float radius, const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::Capsule;
    s.a = a;
    s.b = b;
    s.radius = radius;
    s.style = style;
    return Add(std::move(s));
}

SpriteBuilder& SpriteBuilder::Polyline(std::span<const Vector2> points, float width, LineCap cap, bool closed,
                                       const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::Polyline;
    s.points.assign(points.begin(), points.end());
    s.width = width;
    s.cap = cap;
    s.closed = closed;
    s.style = style;
    return Add(std::move(s));
}

SpriteBuilder& SpriteBuilder::Polyline(std::initializer_list<Vector2> points, float width, LineCap cap,
                                       bool closed, const ShapeStyle& style) {
    return Polyline(std::span<const Vector2>(points.begin(), points.size()), width, cap, closed, style);
}

SpriteBuilder& SpriteBuilder::RoundedRect(Vector2 center, Vector2 size, float cornerRadius, float degrees,
                                          const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::RoundedRect;
    s.center = center;
    s.size = size;
    s.radius = cornerRadius;
    s.rotation = degrees;
    s.style = style;
    return Add(std::move(s));
}

SpriteBuilder& SpriteBuilder::Add(Shape shape) {
    shapes_.push_back(std::move(shape));
    return *this;
}

Sprite SpriteBuilder::Build() {
    Sprite sprite;
    sprite.shapes_ = shapes_;
    sprite.pixelSize_ = tessellator_.pixelSize();
    sprite.featherPixels_ = tessellator_.featherPixels();
    // A default Sprite counts as tessellated because it is empty. Clearing the flag is what makes
    // the first mesh request do the work.
    sprite.isTessellated_ = false;
    return sprite;
}

void Sprite::Tessellate() const {
    if (isTessellated_) return;
    // Set before the work starts. The steps below use the members directly, since mesh() and
    // bounds() would call back into this method.
    isTessellated_ = true;
    Tessellator tessellator(pixelSize_);
    tessellator.SetFeatherPixels(featherPixels_);
    for (const Shape& s : shapes_) tessellator.AddShape(mesh_, s);
    // Taken from the finished vertices rather than the shapes, so outline width, mitred corners
    // and feathers are all inside the box.
    for (const Vertex& v : mesh_.vertices) bounds_.Encapsulate({v.x, v.y});
    mesh_.vertices.shrink_to_fit();
    mesh_.indices.shrink_to_fit();
    CutIntoPieces();
}

// Cuts the index list into runs of kPieceTriangles, the last one taking the rest. 300 triangles
// give runs of 128, 128 and 44, starting at indices 0, 384 and 768. Paint order is kept because
// the runs follow the index list.
void Sprite::CutIntoPieces() const {
    pieces_.clear();
    const int triangles = mesh_.triangleCount();
    if (triangles < 2 * kPieceTriangles) return;
    pieces_.reserve(static_cast<size_t>((triangles + kPieceTriangles - 1) / kPieceTriangles));
    const int indexCount = static_cast<int>(mesh_.indices.size());
    for (int start = 0; start < indexCount; start += 3 * kPieceTriangles) {
        const int end = std::min(indexCount, start + 3 * kPieceTriangles);
        int lo = mesh_.indices[static_cast<size_t>(start)];
        int hi = lo;
        Piece piece;
        for (int i = start; i < end; ++i) {
            const int v = mesh_.indices[static_cast<size_t>(i)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            const Vertex& corner = mesh_.vertices[static_cast<size_t>(v)];
            piece.bounds.Encapsulate({corner.x, corner.y});
        }
        // The vertex range spans the lowest to the highest index used, so it may hold vertices
        // that belong to other pieces, and ranges may overlap. Indices 10, 11 and 40 give start 10
        // and count 31.
        piece.vertexStart = lo;
        piece.vertexCount = hi - lo + 1;
        piece.indexStart = start;
        piece.indexCount = end - start;
        pieces_.push_back(piece);
    }
}

}  // namespace engine
