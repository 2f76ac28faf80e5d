#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/render/Shape.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Tessellator.hpp"

namespace engine {

// Collects shapes and tessellates them into a Sprite. Shapes are painted in the order
// they are added, later ones on top.
//
//   Sprite wheel = SpriteBuilder()
//       .Circle({0, 0}, 0.35f, ShapeStyle::Outlined(tyre, ink, 0.03f))
//       .Circle({0, 0}, 0.08f, ShapeStyle::Filled(hub))
//       .Build();
class SpriteBuilder {
public:
    SpriteBuilder() = default;

    // Local units per pixel at the reference resolution (Tessellator::kWorldPixel for
    // world art; 1 for art drawn on the 1920 x 1080 canvas).
    SpriteBuilder& PixelSize(float units);
    // Soft edge width in pixels; 0 for hard edges.
    SpriteBuilder& FeatherPixels(float pixels);

    SpriteBuilder& Polygon(std::span<const Vector2> points, const ShapeStyle& style);
    SpriteBuilder& Polygon(std::initializer_list<Vector2> points, const ShapeStyle& style);
    SpriteBuilder& Circle(Vector2 center, float radius, const ShapeStyle& style);
    SpriteBuilder& Ellipse(Vector2 center, Vector2 radii, float degrees, const ShapeStyle& style);
    SpriteBuilder& Capsule(Vector2 a, Vector2 b, float radius, const ShapeStyle& style);
    SpriteBuilder& Polyline(std::span<const Vector2> points, float width, LineCap cap, bool closed,
                            const ShapeStyle& style);
    SpriteBuilder& Polyline(std::initializer_list<Vector2> points, float width, LineCap cap, bool closed,
                            const ShapeStyle& style);
    SpriteBuilder& RoundedRect(Vector2 center, Vector2 size, float cornerRadius, float degrees,
                               const ShapeStyle& style);
    SpriteBuilder& Add(Shape shape);

    size_t shapeCount() const { return shapes_.size(); }
    // Tessellates everything added so far; the builder keeps its shapes and can build again.
    Sprite Build();

private:
    Tessellator tessellator_;
    std::vector<Shape> shapes_;
};

}  // namespace engine
