/*
 * Turns drawing calls in canvas coordinates into additions to the draw list it holds. Styled
 * circles and rounded rectangles are described by a Shape, while the other calls pass their values
 * on, sprites with a matrix that fits them to the canvas. Measuring text adds nothing to the list.
 */
#include "engine/render/CanvasPainter.hpp"

#include "engine/render/DrawList.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

void CanvasPainter::FillRect(const RectF& r, Color color) {
    list_.AddQuad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, color);
}

void CanvasPainter::FillRoundedRect(const RectF& rect, float cornerRadius, Color color) {
    RoundedRect(rect, cornerRadius, ShapeStyle::Filled(color));
}

void CanvasPainter::RoundedRect(const RectF& rect, float cornerRadius, const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::RoundedRect;
    // A RectF is placed by its corner but a Shape by its centre, with size as the full width and
    // height.
    s.center = rect.Center();
    s.size = {rect.w, rect.h};
    s.radius = cornerRadius;
    s.style = style;
    list_.AddShape(s);
}

void CanvasPainter::Line(Vector2 a, Vector2 b, float width, Color color, LineCap cap) {
    list_.AddLine(a, b, width, color, cap);
}

void CanvasPainter::Polyline(std::span<const Vector2> points, const StrokeStyle& style) {
    list_.AddPolyline(points, style);
}

void CanvasPainter::FillCircle(Vector2 center, float radius, Color color) {
    list_.AddCircle(center, radius, color);
}

void CanvasPainter::Circle(Vector2 center, float radius, const ShapeStyle& style) {
    Shape s;
    s.type = ShapeType::Circle;
    s.center = center;
    // The radius alone sizes a circle; size keeps its default.
    s.radius = radius;
    s.style = style;
    list_.AddShape(s);
}

// The turn applies first, while the art is still y up, and the flip follows, so positive degrees
// look counter-clockwise on screen for a positive scale. `position` is where the sprite's origin
// lands.
void CanvasPainter::DrawSprite(const Sprite& sprite, Vector2 position, float scale, float degrees,
                               Color tint) {
    // Sprite art is y up, the canvas y down.
    const Affine2 m = Affine2::TRS(position, 0.0f, {scale, -scale}) * Affine2::TRS({}, degrees, {1, 1});
    list_.AddMesh(sprite.mesh(), m, tint);
}

void CanvasPainter::Text(std::string_view text, Vector2 position, const TextStyle& style) {
    list_.AddText(text, position, style);
}

Vector2 CanvasPainter::MeasureText(std::string_view text, float size, bool bold) const {
    if (measurer_ != nullptr) return measurer_->MeasureText(text, size, bold);
    // The estimate takes no weight, so without a measurer bold and regular text measure the same.
    return NullRenderer::EstimateText(text, size);
}

}  // namespace engine
