/*
 * Draws the sky as one camera-sized quad, coloured at its corners so that the blend between them
 * makes the gradient. It follows the camera and ignores the object's own transform.
 */
#include "game/flow/SkyBackdrop.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"

namespace game {

void SkyBackdrop::Draw(engine::DrawList& list, const engine::Affine2&) {
    const auto* system = scene().GetSystem<engine::RenderSystem>();
    const engine::Camera* cam = system != nullptr ? system->camera() : nullptr;
    if (cam == nullptr) return;
    const engine::Vector2 c = cam->ViewCenter();
    // The quad reaches 5% past the view on each side, so no edge shows at the border.
    const engine::Vector2 h = cam->HalfExtents() * 1.05f;
    engine::Mesh& mesh = list.mesh();
    // Taken before the corners are pushed, since both triangles count from it.
    const int i = mesh.NextIndex();
    const uint32_t t = top.ToRGBA8();
    const uint32_t b = bottom.ToRGBA8();
    mesh.vertices.push_back({c.x - h.x, c.y + h.y, t});
    mesh.vertices.push_back({c.x + h.x, c.y + h.y, t});
    mesh.vertices.push_back({c.x + h.x, c.y - h.y, b});
    mesh.vertices.push_back({c.x - h.x, c.y - h.y, b});
    mesh.PushTriangle(i, i + 1, i + 2);
    mesh.PushTriangle(i, i + 2, i + 3);
}

}  // namespace game
