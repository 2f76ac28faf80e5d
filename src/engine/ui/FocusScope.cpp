/*
 * Registers the scope with the scene's UISystem while enabled; without a UISystem both steps do
 * nothing.
 */
#include "engine/ui/FocusScope.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

void FocusScope::OnEnable() {
    system_ = scene().GetSystem<UISystem>();
    if (system_ != nullptr) system_->Register(this);
}

void FocusScope::OnDisable() {
    if (system_ != nullptr) system_->Unregister(this);
}

}  // namespace engine
