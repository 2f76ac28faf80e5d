#pragma once

#include "engine/core/Affine2.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/Bounds2.hpp"
#include "engine/render/RectF.hpp"

namespace engine {

// Orthographic 2D camera with a fixed 16:9 view; the window letterboxes around it.
// It looks from its transform's drawn pose (RenderMatrix), so a camera rig marked as
// interpolated glides with the bodies it follows; the transform's scale is ignored.
//
// Viewport coordinates run 0..1 across the view with (0, 0) at the bottom left; screen
// coordinates are output pixels with (0, 0) at the top left, inside the letterboxed
// viewport rectangle the renderer reports.
class Camera : public Component {
public:
    static constexpr float kAspect = 16.0f / 9.0f;

    // Half the view height in world units.
    float orthographicSize = 4.2f;
    Color backgroundColor{0.55f, 0.78f, 0.93f, 1.0f};

    // A scene's first enabled camera becomes its render system's camera when none is set.
    void OnEnable() override;
    void OnDestroy() override;

    float aspect() const { return kAspect; }
    Vector2 HalfExtents() const { return {orthographicSize * kAspect, orthographicSize}; }
    Vector2 ViewCenter() const;
    // The world box in view, grown to hold the view's corners when the camera is turned.
    Bounds2 ViewBounds() const;

    Vector2 WorldToViewport(Vector2 world) const;
    Vector2 ViewportToWorld(Vector2 viewport) const;
    float PixelsPerUnit(const RectF& viewport) const;
    Affine2 WorldToPixelMatrix(const RectF& viewport) const;
    Vector2 WorldToScreen(Vector2 world, const RectF& viewport) const;
    // Pixel to world through the letterbox; points over the black bars map outside the view.
    Vector2 ScreenToWorld(Vector2 pixel, const RectF& viewport) const;

private:
    // World to the camera's own axes, in world units.
    Affine2 WorldToLocal() const;
};

}  // namespace engine
