/*
 * Ties an object to its scene: changes of active state and new components are recorded here first,
 * then reported to the scene. Child lookups go through the transform and give nullptr when it
 * finds none.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Stored before the refresh, so the scene sees the new flag.
    activeSelf_ = active;
    scene_->RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer and ownership must be in place before registration, so that the scene
    // receives a component that can already reach its object and be found on it.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->RegisterComponent(raw);
}

GameObject* GameObject::GetChild(int index) const {
    const Transform* t = transform_.GetChild(index);
    return t != nullptr ? t->gameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const Transform* t = transform_.Find(path);
    return t != nullptr ? t->gameObject() : nullptr;
}

}  // namespace engine
