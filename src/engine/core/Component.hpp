#pragma once

#include <cstdint>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Sequence.hpp"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Random;
struct Time;
class Collider2D;
struct Collision2D;

// Behaviour attached to a GameObject. The scene calls, in this order over a
// component's life: Awake (once, when its object is first active), OnEnable, Start
// (once, before its first FixedUpdate or Update), then every frame FixedUpdate (per
// physics step), Update and LateUpdate while active and enabled; OnDisable when it
// or its object is switched off; OnDestroy at the end.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene& scene() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enabledCalled_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}

    // Timed sequences end when stopped, when their object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    // Named delayed calls in scaled time; they survive deactivation.
    void Invoke(std::string_view methodName, float delay, std::function<void()> fn);
    void CancelInvoke(std::string_view methodName);
    void CancelInvoke();
    bool IsInvoking(std::string_view methodName) const;
    bool IsInvoking() const;

    const Time& time() const;
    // The scene's generator for what happens, and the one for what is only seen.
    Random& Rand() const;
    Random& CosmeticRand() const;

private:
    friend class Scene;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    uint64_t order_ = 0;  // creation order in its scene
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool startQueued_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.hpp"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
