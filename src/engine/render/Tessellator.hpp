#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector2.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Shape.hpp"
#include "engine/render/StrokeStyle.hpp"

namespace engine {

// Turns vector shapes into coloured triangles. Keeps its scratch buffers between calls,
// so a long-lived instance (the frame's draw list owns one) tessellates lines and
// effects every frame without allocating.
//
// Edges get an optional feather: a strip about one pixel wide fading to transparent,
// which stands in for the multisampling SDL_RenderGeometry does not have.
class Tessellator {
public:
    // One pixel of a 1080-line display showing 8.4 world units of height.
    static constexpr float kWorldPixel = 8.4f / 1080.0f;

    explicit Tessellator(float pixelSize = kWorldPixel) : pixelSize_(pixelSize) {}

    // Local units that make one pixel at the reference resolution: decides how finely
    // curves are cut and how wide the feather is.
    void SetPixelSize(float units) { pixelSize_ = units > 0.0f ? units : kWorldPixel; }
    float pixelSize() const { return pixelSize_; }
    // Feather width in pixels; 0 turns edge softening off.
    void SetFeatherPixels(float pixels) { featherPixels_ = pixels > 0.0f ? pixels : 0.0f; }
    float featherPixels() const { return featherPixels_; }
    float featherWidth() const { return featherPixels_ * pixelSize_; }

    // Segments for an arc of `degrees` so the chord never strays more than a quarter
    // pixel from the true curve.
    int SegmentsFor(float radius, float degrees = 360.0f) const;

    // Counter-clockwise outlines, appended to `out`.
    void AppendCircle(Vector2 center, float radius, std::vector<Vector2>& out) const;
    void AppendEllipse(Vector2 center, Vector2 radii, float degrees, std::vector<Vector2>& out) const;
    void AppendCapsule(Vector2 a, Vector2 b, float radius, std::vector<Vector2>& out) const;
    void AppendRoundedRect(Vector2 center, Vector2 size, float cornerRadius, float degrees,
                           std::vector<Vector2>& out) const;

    // Fan over a convex outline.
    void FillConvex(Mesh& mesh, std::span<const Vector2> points, uint32_t rgba);
    // Any simple polygon, concave or not, either winding (ear clipping). False when the
    // outline is degenerate or crosses itself; whatever triangles could be cut are kept,
    // so the shape still shows.
    bool FillPolygon(Mesh& mesh, std::span<const Vector2> points, uint32_t rgba);
    // Triangle corners as indices into `points`; the same rules as FillPolygon.
    bool Triangulate(std::span<const Vector2> points, std::vector<int>& triangles);

    // A band along a closed outline between two offsets from it (positive is outward for
    // a counter-clockwise outline), coloured per side: outlines and feathers are bands.
    void Band(Mesh& mesh, std::span<const Vector2> contour, float offsetA, float offsetB, uint32_t rgbaA,
              uint32_t rgbaB);
    // Thick polyline with mitred (bevelled where sharp) joins.
    void Stroke(Mesh& mesh, std::span<const Vector2> points, const StrokeStyle& style);
    // A shape with its fill, outline and feather, in that order.
    void AddShape(Mesh& mesh, const Shape& shape);

    static float SignedArea(std::span<const Vector2> points);
    // No two edges of the closed outline meet except neighbours at their shared corner.
    // About n log n for outlines like a level's ground; the scratch-buffer form does not
    // allocate once the buffers have grown.
    static bool IsSimple(std::span<const Vector2> points);
    static bool IsSimple(std::span<const Vector2> points, std::vector<int>& order, std::vector<int>& active);
    static uint32_t Transparent(uint32_t rgba) { return rgba & 0xFFFFFF00u; }

private:
    // Joins at sharper corners than this (miter length over half width) are bevelled.
    static constexpr float kMiterLimit = 2.5f;
    // Outlines with more points than this test ears against reflex corners only.
    static constexpr int kLongOutline = 256;

    void CleanContour(std::span<const Vector2> points, bool closed, std::vector<Vector2>& out) const;
    void AddContourShape(Mesh& mesh, std::span<const Vector2> contour, bool isConvex,
                         const ShapeStyle& style);
    void AddPolylineShape(Mesh& mesh, const Shape& shape);
    // The band core: per point offsets and colours for both sides.
    void Ribbon(Mesh& mesh, std::span<const Vector2> p, bool closed, std::span<const float> offA,
                std::span<const float> offB, std::span<const uint32_t> colA, std::span<const uint32_t> colB);
    void RoundCap(Mesh& mesh, Vector2 center, Vector2 direction, float radius, uint32_t rgba, float feather);

    float pixelSize_;
    float featherPixels_ = 1.0f;

    std::vector<Vector2> contour_;
    std::vector<Vector2> clean_;
    std::vector<Vector2> strokePoints_;
    std::vector<Vector2> simple_;
    std::vector<float> offA_;
    std::vector<float> offB_;
    std::vector<uint32_t> colA_;
    std::vector<uint32_t> colB_;
    std::vector<float> along_;
    std::vector<int> ring_;
    std::vector<int> prev_;
    std::vector<int> next_;
    std::vector<int> triangles_;
    std::vector<int> sweepOrder_;
    std::vector<int> sweepActive_;
    std::vector<int> blockers_;
    std::vector<int> nextBlocker_;
    std::vector<int> blockerAt_;
    struct Side {
        int in;
        int out;
    };
    std::vector<Side> sideA_;
    std::vector<Side> sideB_;
};

}  // namespace engine
