/*
 * Owns the scene's objects and takes their components through waking, enabling, starting,
 * per-frame calls and destruction. A component on an active object wakes at once, or is queued
 * while a build scope is open; its first enabling queues a start, which RunStarts carries out
 * before the next step or update. Frame runs posted calls, fixed steps, updates, sequences,
 * delayed calls and late updates in that order. Destroyed objects are switched off at once but
 * keep their memory until FlushDestroyed, because loops in progress may still hold pointers to
 * them.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.hpp"

namespace engine {

Scene::Scene(uint64_t seed) : random(seed), cosmeticRandom(Random::Derive(seed, 1)), sequences_(time) {}

Scene::~Scene() {
    tearingDown_ = true;
    sequences_.Clear();
    // A copy, because Destroy takes each root out of roots_.
    const std::vector<Transform*> roots = roots_;
    for (Transform* r : roots) Destroy(r->gameObject());
    FlushDestroyed();
    // Callbacks run by Destroy may have started new sequences, so they are cleared a second time.
    sequences_.Clear();
    invokes_.Clear();
    objects_.clear();
    systems_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent != nullptr) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        parent->NoteChildrenChanged();
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        roots_.push_back(&go->transform_);
        go->activeInHierarchy_ = true;
    }
    return go;
}

GameObject* Scene::Instantiate(const Template& tmpl, Transform* parent) {
    // The scope closes as this function returns, so the caller gets a tree that is already awake,
    // unless an outer scope is still open.
    BuildScope scope(*this);
    return tmpl(*this, parent);
}

void Scene::EndBuild() {
    // Nested scopes only count down; the outermost one does the waking.
    if (--buildDepth_ > 0) return;
    // Awake may build more objects; those wake at once since the scope is closed.
    for (size_t i = 0; i < pendingWake_.size(); ++i) WakeAndEnable(pendingWake_[i]);
    pendingWake_.clear();
}

void Scene::RegisterComponent(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
    ++liveComponents_;
    // Components of an inactive object stay asleep until RefreshActive switches it on.
    if (!c->gameObject_->activeInHierarchy_) return;
    if (buildDepth_ > 0) {
        pendingWake_.push_back(c);
    } else {
        WakeAndEnable(c);
    }
}

void Scene::WakeAndEnable(Component* c) {
    GameObject* go = c->gameObject_;
    // A queued component may have been destroyed or switched off since, or be queued twice; these
    // checks and the flags below make such a call do nothing.
    if (c->destroyed_ || !go->activeInHierarchy_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Checked after Awake, which may itself have disabled or destroyed the component.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && go->activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.push_back(c);
        }
    }
}

void Scene::DisableComponent(Component* c) {
    // OnDisable only answers an earlier OnEnable.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Scene::SetComponentEnabled(Component* c, bool on) {
    c->enabled_ = on;
    if (on) {
        // On an inactive object only the flag is stored; WakeAndEnable reads it once the object
        // becomes active.
        if (c->gameObject_->activeInHierarchy_) {
            if (buildDepth_ > 0) {
                pendingWake_.push_back(c);
            } else {
                WakeAndEnable(c);
            }
        }
    } else {
        DisableComponent(c);
    }
}

void Scene::RefreshActive(GameObject* go) {
    const Transform* parent = go->transform_.parent_;
    const bool parentActive = parent == nullptr || parent->gameObject()->activeInHierarchy_;
    const bool should = go->activeSelf_ && parentActive && !go->destroyed_;
    // An unchanged state ends the walk: a child switched on under an inactive parent stops here.
    if (should == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = should;
    // Callbacks may add components or switch this object again; index over the live list.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (should) {
            // A callback switched the object off again, so the remaining components must not wake.
            if (!go->activeInHierarchy_) break;
            if (buildDepth_ > 0) {
                pendingWake_.push_back(c);
            } else {
                WakeAndEnable(c);
            }
        } else {
            DisableComponent(c);
            // Only sequences stop with the object; named delayed calls keep running while it is
            // inactive.
            sequences_.StopOwner(c);
        }
    }
    if (go->activeInHierarchy_ != should) return;  // a callback already propagated the newer state
    for (size_t i = 0; i < go->transform_.children_.size(); ++i) {
        RefreshActive(go->transform_.children_[i]->gameObject());
    }
}

void Scene::OnParentChanged(GameObject* go) {
    ++hierarchyVersion_;
    Transform* t = &go->transform_;
    auto it = std::find(roots_.begin(), roots_.end(), t);
    // Only gaining or losing a parent changes roots_; a move between two parents leaves it alone.
    if (t->parent_ == nullptr) {
        if (it == roots_.end()) roots_.push_back(t);
    } else if (it != roots_.end()) {
        roots_.erase(it);
    }
    RefreshActive(go);
}

void Scene::SetTransformInterpolated(Transform* t, bool on) {
    auto it = std::find(interpolated_.begin(), interpolated_.end(), t);
    if (on && it == interpolated_.end()) interpolated_.push_back(t);
    if (!on && it != interpolated_.end()) interpolated_.erase(it);
}

void Scene::Destroy(GameObject* go) {
    if (go == nullptr || go->destroyed_) return;
    // Callbacks run while the object still hangs under its parent; it is detached afterwards.
    MarkDestroyed(go);
    Transform* t = &go->transform_;
    if (t->parent_ != nullptr) {
        t->DetachFromParent();
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end());
    }
    destroyQueue_.push_back(go);
}

void Scene::DestroyImmediate(GameObject* go) {
    Destroy(go);
    FlushDestroyed();
}

void Scene::MarkDestroyed(GameObject* go) {
    // Switch the whole tree off first (OnDisable everywhere), then end each component.
    std::vector<GameObject*> tree;
    tree.push_back(go);
    for (size_t i = 0; i < tree.size(); ++i) {
        for (Transform* c : tree[i]->transform_.children_) tree.push_back(c->gameObject());
    }
    // The whole tree is flagged before any callback runs, so a callback that destroys one of these
    // objects again returns at once.
    for (GameObject* o : tree) o->destroyed_ = true;
    go->destroyed_ = true;
    // RefreshActive walks the tree; destroyed objects count as inactive.
    const bool wasActive = go->activeInHierarchy_;
    if (wasActive) {
        go->destroyed_ = true;
        RefreshActive(go);
    }
    for (GameObject* o : tree) {
        o->activeInHierarchy_ = false;
        for (auto& owned : o->components_) {
            Component* c = owned.get();
            if (c->destroyed_) continue;
            DisableComponent(c);
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            sequences_.StopOwner(c);
            invokes_.CancelAll(c);
            auto it = std::find(components_.begin(), components_.end(), c);
            if (it != components_.end()) *it = nullptr;
            if (c->started_) {
                // Nulled, not erased: a frame may be walking the list right now.
                auto at = std::find(started_.begin(), started_.end(), c);
                if (at != started_.end()) *at = nullptr;
                hasStartedGaps_ = true;
            }
            --liveComponents_;
            // Tells Frame to squeeze the nulled slots out once its walks are over.
            componentsDirty_ = true;
        }
        if (o->transform_.interpolated_) SetTransformInterpolated(&o->transform_, false);
        --liveObjects_;
    }
}

void Scene::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    // Swapped out, so anything queued during this flush waits for the next one.
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    // Keeps an object reached through two queue entries from being freed twice.
    std::unordered_set<const GameObject*> doomed;
    std::vector<GameObject*> order;
    for (GameObject* go : queue) {
        std::vector<GameObject*> tree{go};
        for (size_t i = 0; i < tree.size(); ++i) {
            for (Transform* c : tree[i]->transform_.children_) tree.push_back(c->gameObject());
        }
        // Leaves first, so no destructor sees a freed parent.
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
            if (doomed.insert(*it).second) order.push_back(*it);
        }
    }
    // Both queues hold raw pointers, so their entries go before the components are freed.
    std::erase_if(pendingWake_, [&](Component* c) { return doomed.count(c->gameObject_) != 0; });
    std::erase_if(pendingStart_, [&](Component* c) { return doomed.count(c->gameObject_) != 0; });
    for (GameObject* go : order) {
        auto it =
            std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == go; });
        if (it != objects_.end()) {
            // Taken out of the list first, so component destructors run while objects_ is not in
            // the middle of an erase.
            std::unique_ptr<GameObject> owned = std::move(*it);
            objects_.erase(it);
            owned->components_.clear();
            // The children were freed earlier, so these pointers no longer lead anywhere.
            owned->transform_.children_.clear();
        }
    }
}

void Scene::RunStarts() {
    if (pendingStart_.empty()) return;
    // Start may enable more components; they join this pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->destroyed_ || c->started_) continue;
        // Cleared even when the start is skipped below, or WakeAndEnable would never queue it
        // again.
        c->startQueued_ = false;
        if (!c->enabledCalled_) continue;  // queued again on its next OnEnable
        c->started_ = true;
        // In creation order, as the frame calls them. No frame walks the list while
        // components start, so the gaps of destroyed ones can go first.
        if (hasStartedGaps_) {
            std::erase(started_, nullptr);
            hasStartedGaps_ = false;
        }
        // With components 3 and 9 already started, component 5 goes between them.
        started_.insert(
            std::upper_bound(started_.begin(), started_.end(), c->order_,
                             [](uint64_t order, const Component* s) { return order < s->order_; }),
            c);
        c->Start();
    }
    pendingStart_.clear();
}

void Scene::RunFixedStep(float dt) {
    // During a step time.deltaTime holds the step length; the frame's value is put back at the
    // end.
    const float frameDelta = time.deltaTime;
    time.inFixedTimeStep = true;
    time.deltaTime = dt;
    time.fixedTime += dt;
    if (isInterpolating) {
        for (Transform* t : interpolated_) t->SnapshotPrevious();
    }
    RunStarts();
    const size_t n = started_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = started_[i];
        // Destroyed entries are null and disabled components stay listed, so both are passed over.
        if (c != nullptr && c->enabledCalled_) c->FixedUpdate();
    }
    for (auto& s : systems_) s->FixedStep(dt);
    sequences_.TickFixedStep();
    if (isInterpolating) {
        for (Transform* t : interpolated_) t->SnapshotCurrent();
    }
    time.deltaTime = frameDelta;
    time.inFixedTimeStep = false;
}

void Scene::Frame(float unscaled) {
    if (unscaled < 0.0f) unscaled = 0.0f;
    DrainPosted();
    time.unscaledDeltaTime = unscaled;
    time.unscaledTime += unscaled;
    // A long stall is cut before scaling, while unscaledTime still takes the full amount.
    const float clamped = std::min(unscaled, time.maximumDeltaTime);
    time.deltaTime = clamped * time.timeScale;
    time.time += time.deltaTime;
    time.timeSinceLevelLoad += time.deltaTime;
    ++time.frameCount;
    for (auto& s : systems_) s->FrameStart();

    RunStarts();
    // With a 0.02 s step, 0.05 s of scaled time runs two steps and leaves 0.01 s for the next
    // frame.
    accumulator_ += time.deltaTime;
    int steps = 0;
    for (;;) {
        // The floor keeps a zero step length from looping without progress. It is read again each
        // pass, since a step may change it.
        const double step = std::max(time.fixedDeltaTime, 1e-4f);
        // A hair of tolerance keeps 1/60 s frames from drifting a step late.
        if (accumulator_ + 1e-9 < step || steps >= maxFixedStepsPerFrame) break;
        accumulator_ -= step;
        ++steps;
        RunFixedStep(static_cast<float>(step));
    }
    // At the cap, backlog beyond one step is dropped so that a slow frame cannot pile up work:
    // with 0.02 s steps and 0.1 s left, 0.02 s is kept.
    if (steps >= maxFixedStepsPerFrame) {
        accumulator_ = std::min(accumulator_, static_cast<double>(std::max(time.fixedDeltaTime, 1e-4f)));
    }

    // Components enabled during the fixed steps start before their first Update.
    RunStarts();
    size_t n = started_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = started_[i];
        if (c != nullptr && c->enabledCalled_) c->Update();
    }
    sequences_.TickFrame();
    invokes_.Tick(time.time);
    n = started_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = started_[i];
        if (c != nullptr && c->enabledCalled_) c->LateUpdate();
    }
    for (auto& s : systems_) s->FrameEnd();
    // Memory is freed only after the frame's walks are done.
    FlushDestroyed();
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        std::erase(started_, nullptr);
        hasStartedGaps_ = false;
        componentsDirty_ = false;
    }
}

void Scene::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void Scene::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Scene::DrainPosted() {
    {
        // The lock covers only the swap, so a posted call can Post again without deadlock; that
        // call runs next frame.
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (posted_.empty()) return;
        postedRunning_.swap(posted_);
    }
    for (auto& fn : postedRunning_) {
        if (fn) fn();
    }
    postedRunning_.clear();
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->gameObject()->name != head) continue;
        if (slash == std::string_view::npos) return r->gameObject();
        // Roots may share a name, so a failed search under one goes on to the next match.
        if (Transform* t = r->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

float Scene::interpolationAlpha() const {
    const double step = std::max(time.fixedDeltaTime, 1e-4f);
    // 0.005 s left of a 0.02 s step gives 0.25. The clamp matters because Frame's tolerance can
    // leave the accumulator slightly below zero.
    return static_cast<float>(std::clamp(accumulator_ / step, 0.0, 1.0));
}

}  // namespace engine
