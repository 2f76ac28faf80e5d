/*
 * Converts points between world space, view fractions and output pixels, and offers the camera to
 * the scene's render system. The point conversions all build on WorldToLocal, and the backward
 * ones invert the forward matrix, so the two directions agree. The pose is read afresh on each
 * call.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

void Camera::OnEnable() {
    if (auto* system = scene().GetSystem<RenderSystem>()) {
        if (system->camera() == nullptr) system->SetCamera(this);
    }
}

void Camera::OnDestroy() {
    if (auto* system = scene().GetSystem<RenderSystem>()) {
        // Clears the slot only if this camera holds it, so destroying a spare one leaves the
        // current view alone.
        if (system->camera() == this) system->SetCamera(nullptr);
    }
}

Affine2 Camera::WorldToLocal() const {
    const Affine2 pose = transform()->RenderMatrix();
    // The right-hand factor applies first: the camera moves to the origin, then its turn is
    // undone.
    return Affine2::TRS({}, -pose.RotationDegrees(), {1, 1}) *
           Affine2::TRS(-pose.Translation(), 0.0f, {1, 1});
}

Vector2 Camera::ViewCenter() const { return transform()->RenderMatrix().Translation(); }

Bounds2 Camera::ViewBounds() const {
    const Affine2 pose = transform()->RenderMatrix();
    const Affine2 unscaled = Affine2::TRS(pose.Translation(), pose.RotationDegrees(), {1, 1});
    const Vector2 half = HalfExtents();
    return Bounds2::FromMinMax(-half, half).Transformed(unscaled);
}

Vector2 Camera::WorldToViewport(Vector2 world) const {
    const Vector2 local = WorldToLocal().Apply(world);
    const Vector2 half = HalfExtents();
    // With a half height of 4.2, a local y of 4.2 gives 0.5 + 4.2 / 8.4 = 1, the top edge.
    return {0.5f + local.x / (2.0f * half.x), 0.5f + local.y / (2.0f * half.y)};
}

Vector2 Camera::ViewportToWorld(Vector2 viewport) const {
    const Vector2 half = HalfExtents();
    const Vector2 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y};
    return WorldToLocal().Inverse().Apply(local);
}

float Camera::PixelsPerUnit(const RectF& viewport) const {
    // The floor avoids dividing by zero. A viewport 840 high at size 4.2 gives 100 pixels per
    // unit.
    return viewport.h / (2.0f * std::max(orthographicSize, 1e-4f));
}

Affine2 Camera::WorldToPixelMatrix(const RectF& viewport) const {
    const float k = PixelsPerUnit(viewport);
    // The negative y scale turns world up into pixel down, and the camera's position lands on the
    // viewport's centre.
    return Affine2::TRS(viewport.Center(), 0.0f, {k, -k}) * WorldToLocal();
}

Vector2 Camera::WorldToScreen(Vector2 world, const RectF& viewport) const {
    return WorldToPixelMatrix(viewport).Apply(world);
}

Vector2 Camera::ScreenToWorld(Vector2 pixel, const RectF& viewport) const {
    return WorldToPixelMatrix(viewport).Inverse().Apply(pixel);
}

}  // namespace engine
