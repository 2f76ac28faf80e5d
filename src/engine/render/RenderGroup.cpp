/*
 * Joins and leaves the render system as the component is enabled and disabled, and tests
 * visibility by walking parent links.
 */
#include "engine/render/RenderGroup.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

void RenderGroup::OnEnable() {
    // In a scene without a RenderSystem, system_ stays null and OnDisable has nothing to undo.
    if (auto* system = scene().GetSystem<RenderSystem>()) system->RegisterGroup(this);
}

void RenderGroup::OnDisable() {
    if (system_ != nullptr) system_->UnregisterGroup(this);
}

bool RenderGroup::IsShown() const {
    for (const RenderGroup* g = this; g != nullptr; g = g->parent_) {
        if (!g->isVisible) return false;
    }
    return true;
}

}  // namespace engine
