/*
 * Turns a rectangle into the triangles of a shape, in whole or in part. The setters store state
 * and call SetDirty only when a value really changes, so repeating a call costs no rebuild.
 * Populate resolves the colours and calls AddBody once for the shadow, if there is one, and once
 * for the body. AddBody goes from outline to cut polygon to triangles, using two scratch vectors
 * that each call clears and refills, so nothing in them carries over from one call to the next.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Shape.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/UIGeometry.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

Image& Image::SetShape(Shape shape) {
    if (shape == shape_) return *this;
    shape_ = shape;
    SetDirty();
    return *this;
}

Image& Image::SetCornerRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == cornerRadius_) return *this;
    cornerRadius_ = radius;
    SetDirty();
    return *this;
}

Image& Image::SetOutline(float width, Color color) {
    width = std::max(width, 0.0f);
    if (width == outlineWidth_ && color == outlineColor_) return *this;
    outlineWidth_ = width;
    outlineColor_ = color;
    SetDirty();
    return *this;
}

Image& Image::SetShadow(Vector2 offset, Color color) {
    if (offset == shadowOffset_ && color == shadowColor_) return *this;
    shadowOffset_ = offset;
    shadowColor_ = color;
    SetDirty();
    return *this;
}

Image& Image::SetSprite(const engine::Sprite* sprite, bool preserveAspect) {
    // The shape is compared too, because this call also switches to Sprite: setting the same
    // sprite again after SetShape(Rect) must still take effect.
    if (sprite == sprite_ && preserveAspect == isPreserveAspect_ && shape_ == Shape::Sprite) return *this;
    sprite_ = sprite;
    isPreserveAspect_ = preserveAspect;
    shape_ = Shape::Sprite;
    SetDirty();
    return *this;
}

Image& Image::SetFill(FillMethod method, FillOrigin origin, bool isClockwise) {
    if (method == fillMethod_ && origin == fillOrigin_ && isClockwise == isClockwise_) return *this;
    fillMethod_ = method;
    fillOrigin_ = origin;
    isClockwise_ = isClockwise;
    SetDirty();
    return *this;
}

Image& Image::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return *this;
    fillAmount_ = amount;
    SetDirty();
    return *this;
}

// The width is not clamped as in SetOutline, since a negative value is what hands the look back to
// the ordinary outline.
void Image::SetFocusOutline(float width, Color color) {
    if (width == focusOutlineWidth_ && color == focusOutlineColor_) return;
    focusOutlineWidth_ = width;
    focusOutlineColor_ = color;
    SetDirty();
}

void Image::Populate(GraphicMesh& out, const RectF& rect, UISystem& ui) {
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    const Color fill = FinalColor();
    const bool isFocusLook = focusOutlineWidth_ >= 0.0f;
    const float width = isFocusLook ? focusOutlineWidth_ : outlineWidth_;
    // Only the tint's alpha is applied, so an outline fades with the image but keeps its own hue.
    const Color outline = (isFocusLook ? focusOutlineColor_ : outlineColor_) * Color{1, 1, 1, tint().a};
    if (shadowColor_.a > 0.0f) {
        const RectF shadowRect{rect.x + shadowOffset_.x, rect.y + shadowOffset_.y, rect.w, rect.h};
        // Added before the body so that it lies underneath. It has no outline of its own, and its
        // alpha follows the fill, so a half faded image casts a half faded shadow.
        AddBody(out, shadowRect, ui, shadowColor_ * Color{1, 1, 1, fill.a}, Color::Clear(), 0.0f, true);
    }
    AddBody(out, rect, ui, fill, outline, width, false);
}

void Image::AddBody(GraphicMesh& out, const RectF& rect, UISystem& ui, Color fill, Color outline, float width,
                    bool isShadow) {
    if (shape_ == Shape::Sprite) {
        if (sprite_ != nullptr && !isShadow)
            UIGeometry::AppendSprite(out.mesh, *sprite_, rect, fill, isPreserveAspect_);
        return;
    }
    if (fillMethod_ != FillMethod::None && fillAmount_ <= 0.0f) return;
    Tessellator& tess = ui.tessellator();
    const Vector2 center = rect.Center();
    // Kept between builds: a bar or a marker that moves every frame rebuilds without
    // allocating.
    std::vector<Vector2>& outline0 = outlineScratch_;
    outline0.clear();
    switch (shape_) {
    case Shape::Rect:
        outline0 = {{rect.x, rect.y},
                    {rect.x + rect.w, rect.y},
                    {rect.x + rect.w, rect.y + rect.h},
                    {rect.x, rect.y + rect.h}};
        break;
    case Shape::RoundedRect: {
        // Corners wider than half the shorter side would overlap: a radius of 30 on a 100 by 40
        // box becomes 20.
        const float r = std::min(cornerRadius_, std::min(rect.w, rect.h) * 0.5f);
        tess.AppendRoundedRect(center, {rect.w, rect.h}, r, 0.0f, outline0);
        break;
    }
    case Shape::Ellipse:
        tess.AppendEllipse(center, {rect.w * 0.5f, rect.h * 0.5f}, 0.0f, outline0);
        break;
    case Shape::Sprite:
        return;
    }

    std::vector<Vector2>& points = pointsScratch_;
    points.clear();
    if (fillMethod_ == FillMethod::None || fillAmount_ >= 1.0f) {
        points.assign(outline0.begin(), outline0.end());
    } else if (fillMethod_ == FillMethod::Horizontal) {
        const bool fromRight = fillOrigin_ == FillOrigin::Right;
        // With x 100, width 200 and amount 0.25 the cut is at 150 from the left, or at 250 from
        // the right, and the part on the origin's side stays.
        const float at = fromRight ? rect.x + rect.w * (1.0f - fillAmount_) : rect.x + rect.w * fillAmount_;
        UIGeometry::ClipToLine(outline0, false, at, fromRight, points);
    } else if (fillMethod_ == FillMethod::Vertical) {
        // y grows down: a bar filling from the bottom keeps what lies below the line.
        const bool fromTop = fillOrigin_ == FillOrigin::Top;
        // Every origin other than Top fills from the bottom, including SetFill's default Left.
        const float at = fromTop ? rect.y + rect.h * fillAmount_ : rect.y + rect.h * (1.0f - fillAmount_);
        UIGeometry::ClipToLine(outline0, true, at, !fromTop, points);
    } else {
        UIGeometry::Sweep(outline0, center, fillAmount_, isClockwise_, points);
    }
    UIGeometry::Clean(points);
    if (points.size() < 3) return;
    // A fill cut down to a sliver (a bar at almost nothing) has no inside to draw.
    float area = 0.0f;
    // The shoelace sum gives twice the signed area. The sign depends on the winding, hence the
    // fabs below.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        area += points[j].x * points[i].y - points[i].x * points[j].y;
    if (std::fabs(area) < 1e-3f) return;
    const bool hasFill = fill.a > 0.0f;
    const bool hasOutline = width > 0.0f && outline.a > 0.0f;
    if (!hasFill && !hasOutline) return;

    // Fill, outline and soft edge as the tessellator draws shapes, with the fill cut in
    // bands of rows where the outline allows (see UIGeometry::FillConvex).
    Mesh& mesh = out.mesh;
    const uint32_t fill8 = fill.ToRGBA8();
    if (hasFill) {
        if (UIGeometry::IsConvex(points)) {
            UIGeometry::FillConvex(mesh, points, fill8);
        } else {
            // Needed for shapes that are not convex, such as a radial fill past the half turn.
            tess.FillPolygon(mesh, points, fill8);
        }
    }
    const float f = tess.featherWidth();
    if (hasOutline) {
        const float hw = width * 0.5f;
        const uint32_t line = outline.ToRGBA8();
        // The outline straddles the edge, half inside and half outside: a width of 6 runs from -3
        // to 3. The feather bands then fade both of its sides to transparent.
        tess.Band(mesh, points, -hw, hw, line, line);
        if (f > 0.0f) {
            tess.Band(mesh, points, -hw - f, -hw, Tessellator::Transparent(line), line);
            tess.Band(mesh, points, hw, hw + f, line, Tessellator::Transparent(line));
        }
    } else if (f > 0.0f) {
        // Without an outline the fill fades outward from its own edge. The fill is visible here,
        // since the case with neither has already returned.
        tess.Band(mesh, points, 0.0f, f, fill8, Tessellator::Transparent(fill8));
    }
}

}  // namespace engine
