#pragma once

#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Sprite;

// A filled shape over the object's rectangle: a plain or rounded box, an ellipse, or a
// vector sprite fitted inside. The fill amount shows part of it for bars and timers:
// horizontal and vertical fills grow from one edge, the radial fill sweeps around the
// centre from the top.
class Image : public Graphic {
public:
    enum class Shape : uint8_t { Rect, RoundedRect, Ellipse, Sprite };
    enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial };
    // Horizontal: Left or Right; vertical: Bottom or Top; radial starts at the top.
    enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

    Shape shape() const { return shape_; }
    Image& SetShape(Shape shape);
    // RoundedRect only; at most half the shorter side.
    float cornerRadius() const { return cornerRadius_; }
    Image& SetCornerRadius(float radius);
    Image& SetRounded(float radius) { return SetShape(Shape::RoundedRect).SetCornerRadius(radius); }

    // Drawn around the shape, centred on its edge; 0 is none.
    float outlineWidth() const { return outlineWidth_; }
    Color outlineColor() const { return outlineColor_; }
    Image& SetOutline(float width, Color color);
    // A copy of the shape in `color` drawn below it, moved by `offset`.
    Image& SetShadow(Vector2 offset, Color color);
    Image& ClearShadow() { return SetShadow({}, Color::Clear()); }

    const engine::Sprite* sprite() const { return sprite_; }
    Image& SetSprite(const engine::Sprite* sprite, bool preserveAspect = true);

    FillMethod fillMethod() const { return fillMethod_; }
    float fillAmount() const { return fillAmount_; }
    Image& SetFill(FillMethod method, FillOrigin origin = FillOrigin::Left, bool isClockwise = true);
    // 0..1 (clamped).
    Image& SetFillAmount(float amount);

    // The outline the focus look sets on a focused widget; no override while width < 0.
    void SetFocusOutline(float width, Color color);

protected:
    void Populate(GraphicMesh& out, const RectF& rect, UISystem& ui) override;

private:
    void AddBody(GraphicMesh& out, const RectF& rect, UISystem& ui, Color fill, Color outline, float width,
                 bool isShadow);

    Shape shape_ = Shape::Rect;
    float cornerRadius_ = 0.0f;
    float outlineWidth_ = 0.0f;
    Color outlineColor_ = Color::Black();
    Vector2 shadowOffset_;
    Color shadowColor_ = Color::Clear();
    const engine::Sprite* sprite_ = nullptr;
    bool isPreserveAspect_ = true;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool isClockwise_ = true;
    float fillAmount_ = 1.0f;
    float focusOutlineWidth_ = -1.0f;
    Color focusOutlineColor_;
    std::vector<Vector2> outlineScratch_;
    std::vector<Vector2> pointsScratch_;
};

}  // namespace engine
