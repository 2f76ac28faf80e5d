/*
 * Holds an object's identity and components, and searches for components by type on the object, up
 * its parents or down its children. The hierarchy itself lives in the transforms, so each tree
 * search steps from transform to transform and back to the object. Lookups are linear and
 * uncached, and the pointers they return are borrowed, since the object keeps ownership.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Transform.hpp"

namespace engine {

// Declared only, because Component.hpp includes this header; code that uses the component
// templates needs the full Component type.
class Component;
class Scene;

// A node of the scene: name, tag, layer, an own active flag, a transform and the
// components it owns. Objects are created and destroyed through their Scene.
class GameObject {
public:
    // The transform and the components hold pointers back to this object, so a copy would leave
    // them tied to the wrong one.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Defined in the source file, where Component is complete, as destroying the owned pointers
    // requires.
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // The own flag can be true while the object is inactive in the hierarchy; a new object starts
    // that way.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move empties owned; the address stays the same. T's constructor has
        // finished by now but ran unattached, so it could not use its object or scene.
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // The cast also accepts types derived from T, and the first match in order of
            // attachment wins. Asking for a base class therefore returns whichever fitting
            // component was added first.
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            // Appends without clearing, which lets the recursive search gather a whole tree in one
            // vector. A caller that reuses a vector must empty it first.
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        // Active state plays no part here, so inactive parents are searched too.
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, itself included. This is the
        // default here, whereas GetComponentsInChildren includes inactive objects unless told
        // otherwise.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const Transform* c : transform_.children()) {
            if (T* found = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (const Transform* c : transform_.children()) {
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    int childCount() const { return transform_.childCount(); }
    GameObject* GetChild(int index) const;
    // Direct child by name, or a "A/B" path of direct children.
    GameObject* FindChild(std::string_view path) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    // Private, so that objects come into being through the scene.
    GameObject(Scene& scene, std::string objectName);
    void Attach(std::unique_ptr<Component> component);

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
