#pragma once

#include <span>
#include <string_view>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/Shape.hpp"
#include "engine/render/StrokeStyle.hpp"
#include "engine/render/TextStyle.hpp"

namespace engine {

class DrawList;
class Renderer;
class Sprite;

// Drawing on the 1920 x 1080 canvas (origin top left, y down), which the renderer scales
// into the letterboxed viewport: the HUD, panels and menus draw through this from the
// render system's overlay callbacks, on top of the world.
class CanvasPainter {
public:
    static constexpr float kWidth = 1920.0f;
    static constexpr float kHeight = 1080.0f;

    // `measurer` answers MeasureText; without one (frames built with no renderer) an
    // estimate stands in.
    CanvasPainter(DrawList& list, Renderer* measurer) : list_(list), measurer_(measurer) {}

    void FillRect(const RectF& rect, Color color);
    void FillRoundedRect(const RectF& rect, float cornerRadius, Color color);
    void RoundedRect(const RectF& rect, float cornerRadius, const ShapeStyle& style);
    void Line(Vector2 a, Vector2 b, float width, Color color, LineCap cap = LineCap::Round);
    void Polyline(std::span<const Vector2> points, const StrokeStyle& style);
    void FillCircle(Vector2 center, float radius, Color color);
    void Circle(Vector2 center, float radius, const ShapeStyle& style);
    // A sprite's art (y up) centred at `position`, `scale` canvas units per sprite unit.
    void DrawSprite(const Sprite& sprite, Vector2 position, float scale, float degrees = 0.0f,
                    Color tint = Color::White());
    void Text(std::string_view text, Vector2 position, const TextStyle& style);
    Vector2 MeasureText(std::string_view text, float size, bool bold = false) const;

    DrawList& list() { return list_; }

private:
    DrawList& list_;
    Renderer* measurer_;
};

}  // namespace engine
