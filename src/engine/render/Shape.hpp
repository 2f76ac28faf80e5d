#pragma once

#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"

namespace engine {

enum class ShapeType { Polygon, Circle, Ellipse, Capsule, Polyline, RoundedRect };
enum class LineCap { Butt, Round };

// Paint of one shape. The outline is centred on the shape's edge, so half of it lies
// outside: a limb outlined with 0.02 grows by 0.01 on each side.
struct ShapeStyle {
    Color fill = Color::White();
    bool hasFill = true;
    Color outline = Color::Black();
    float outlineWidth = 0.0f;  // 0: no outline

    bool hasOutline() const { return outlineWidth > 0.0f; }

    static ShapeStyle Filled(Color fill) { return {fill, true, Color::Black(), 0.0f}; }
    static ShapeStyle Outlined(Color fill, Color outline, float width) {
        return {fill, true, outline, width};
    }
    static ShapeStyle OutlineOnly(Color outline, float width) {
        return {Color::Clear(), false, outline, width};
    }
};

// One vector shape of a sprite, in the sprite's local units (y up). Which fields count
// depends on the type:
//   Polygon      points (simple polygon, concave allowed, either winding)
//   Circle       center, radius
//   Ellipse      center, radii, rotation
//   Capsule      a, b, radius (a thick segment with round ends: the stick figure's limbs)
//   Polyline     points, width, cap, closed (style.fill is the line's colour)
//   RoundedRect  center, size, radius (corner radius), rotation
struct Shape {
    ShapeType type = ShapeType::Polygon;
    ShapeStyle style;
    std::vector<Vector2> points;
    Vector2 center;
    Vector2 a;
    Vector2 b;
    Vector2 radii;
    Vector2 size;
    float radius = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float width = 0.0f;
    LineCap cap = LineCap::Round;
    bool closed = false;
};

}  // namespace engine
