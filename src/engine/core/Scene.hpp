#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/InvokeScheduler.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneSystem.hpp"
#include "engine/core/SequenceScheduler.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// A template builds a fresh object tree under `parent` and returns its root.
using Template = std::function<GameObject*(Scene& scene, Transform* parent)>;

// Owns every object of a running game and drives the frame:
//   fixed steps for the accumulated scaled time (each: FixedUpdate, systems' physics
//   step with contact callbacks, NextFixedStep resumptions), then Update, then
//   sequences and named delayed calls, then LateUpdate.
// Rendering happens outside, after Frame(), through the render system.
class Scene {
public:
    explicit Scene(uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Time time;
    Random random;
    Random cosmeticRandom;

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateObject(std::string name, GameObject* parent) {
        return CreateObject(std::move(name), parent != nullptr ? &parent->transform() : nullptr);
    }
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Switched off at once, freed at the end of the frame.
    void Destroy(GameObject* object);
    void DestroyImmediate(GameObject* object);

    // While a build scope is open, Awake and OnEnable wait until it closes, so a
    // template can set every field of its components before they wake up.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene) : scene_(&scene) { ++scene.buildDepth_; }
        ~BuildScope() { scene_->EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene* scene_;
    };
    BuildScope Build() { return BuildScope(*this); }

    void Frame(float unscaledDeltaSeconds);
    // Runs `frames` frames of `dt` real seconds each.
    void Step(int frames, float dt = 1.0f / 60.0f);
    void ResetLevelLoadTime() { time.timeSinceLevelLoad = 0.0f; }
    int maxFixedStepsPerFrame = 8;
    // Whether interpolated transforms keep their last two physics poses for drawing
    // between steps. A scene that is never drawn (a headless run) turns it off; drawn
    // anyway, it shows every body where it is.
    bool isInterpolating = true;

    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        systems_.push_back(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Thread-safe: the call runs on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);

    SequenceScheduler& sequences() { return sequences_; }
    InvokeScheduler& invokes() { return invokes_; }

    const std::vector<Transform*>& roots() const { return roots_; }
    GameObject* Find(std::string_view path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c == nullptr || c->destroyed_) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    size_t componentCount() const { return liveComponents_; }
    // True while the destructor tears every object down (physics stays quiet then).
    bool isTearingDown() const { return tearingDown_; }
    size_t objectCount() const { return liveObjects_; }

    // Grows whenever an object changes parent: caches of who sits under whom check it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // Drawing support: a new id per drawn frame, and how far the simulation has
    // advanced past the last fixed step (0..1).
    void BeginRender() { ++renderFrameId_; }
    uint64_t renderFrameId() const { return renderFrameId_; }
    float interpolationAlpha() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void EndBuild();
    void RegisterComponent(Component* c);
    void RefreshActive(GameObject* object);
    void WakeAndEnable(Component* c);
    void DisableComponent(Component* c);
    void SetComponentEnabled(Component* c, bool on);
    void OnParentChanged(GameObject* object);
    void SetTransformInterpolated(Transform* t, bool on);
    void MarkDestroyed(GameObject* object);
    void FlushDestroyed();
    void RunStarts();
    void RunFixedStep(float dt);
    void DrainPosted();

    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // creation order; destroyed slots are null
    // The components that have started, in creation order: the only ones a frame can call,
    // so the frame walks these, not the many that never woke (inactive levels, pooled bots).
    std::vector<Component*> started_;
    bool hasStartedGaps_ = false;  // destroyed entries are null until compacted
    uint64_t nextOrder_ = 0;
    std::vector<Component*> pendingWake_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Transform*> interpolated_;
    size_t liveComponents_ = 0;
    size_t liveObjects_ = 0;
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
    double accumulator_ = 0.0;
    uint64_t renderFrameId_ = 0;
    uint64_t hierarchyVersion_ = 0;
    SequenceScheduler sequences_;
    InvokeScheduler invokes_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedRunning_;
    bool tearingDown_ = false;
};

}  // namespace engine
