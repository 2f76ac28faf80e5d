/*
 * Registers a drawable with its scene's render system, if there is one, before the subclass's
 * enable hook, and unregisters it after the disable hook.
 */
#include "engine/render/Drawable.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

void Drawable::OnEnable() {
    if (auto* system = scene().GetSystem<RenderSystem>()) system->Register(this);
    OnDrawableEnable();
}

void Drawable::OnDisable() {
    OnDrawableDisable();
    if (system_ != nullptr) system_->Unregister(this);
}

}  // namespace engine
