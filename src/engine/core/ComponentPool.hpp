#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

// Scene objects spawned during play (bots, projectiles, effects, weapons) come from a
// pool of object trees built from one template, so nothing is built or destroyed per
// shot. A member is handed out by its component T; the scene owns the objects, so a
// member's pointer stays valid for as long as the pool keeps it, growth included.
//
//   ComponentPool<Rocket> rockets(scene, MakeRocketTemplate, transform());
//   rockets.Prewarm(20);                  // at level set-up: builds 20, all switched off
//   Rocket* r = rockets.Get();            // switched on; builds one only when all 20 fly
//   rockets.Release(r);                   // switched off, free for the next shot
//
// After warm-up neither Get nor Release allocates (the hooks are the caller's business).
// Free members are handed out lowest first, so a seeded run picks the same objects on
// every replay.
template <class T>
class ComponentPool {
public:
    using Hook = std::function<void(T&)>;

    ComponentPool() = default;
    ComponentPool(Scene& scene, Template tmpl, Transform* parent = nullptr) {
        SetTemplate(scene, std::move(tmpl), parent);
    }
    // The pool never owns its members' lifetime past the scene's: it is dropped with
    // the component that holds it, and never touches members when it goes.
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    // Where new members come from and which object they are built under.
    void SetTemplate(Scene& scene, Template tmpl, Transform* parent = nullptr) {
        scene_ = &scene;
        template_ = std::move(tmpl);
        parent_ = parent;
    }
    bool hasTemplate() const { return scene_ != nullptr && static_cast<bool>(template_); }

    // Once per member, right after it is built and before it is first switched off:
    // names, links to managers, anything that stays for the member's whole life.
    Hook onCreate;
    // After a member is handed out (and switched on, see activateOnGet).
    Hook onGet;
    // Before a member goes back, while it is still switched on.
    Hook onRelease;
    // Members whose own set-up switches them on (after placing them, say) are handed out
    // still switched off, so nothing wakes where the member stood in its last life.
    bool activateOnGet = true;

    // Builds members until there are at least `count`, all free and switched off.
    void Prewarm(int count) {
        const size_t want = count > 0 ? static_cast<size_t>(count) : 0;
        Reserve(want);
        while (slots_.size() < want) {
            if (Build() == nullptr) return;
        }
    }

    // The lowest free member, or a new one when every member is in use; nullptr only
    // when the template does not build a T.
    T* Get() {
        const size_t index = FirstFree();
        if (index == slots_.size() && Build() == nullptr) return nullptr;
        Slot& slot = slots_[index];
        slot.inUse = true;
        ++inUse_;
        firstFree_ = index + 1;
        if (activateOnGet) slot.root->SetActive(true);
        if (onGet) onGet(*slot.member);
        return slot.member;
    }

    // Takes `member` back and switches it off. False when it is not one of ours or
    // already free, so a double release cannot hand one member out twice.
    bool Release(const T* member) {
        const auto found = index_.find(member);
        if (found == index_.end() || !slots_[found->second].inUse) return false;
        Free(found->second);
        return true;
    }

    // Takes back every member in use for which `pred(member)` holds; returns how many.
    template <class Pred>
    int ReleaseIf(Pred&& pred) {
        int released = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].inUse && pred(*slots_[i].member)) {
                Free(i);
                ++released;
            }
        }
        return released;
    }
    int ReleaseAll() {
        return ReleaseIf([](const T&) { return true; });
    }

    // Destroys every member; the next Get builds afresh.
    void Clear() {
        for (Slot& slot : slots_) {
            scene_->Destroy(slot.root);
        }
        slots_.clear();
        members_.clear();
        index_.clear();
        inUse_ = 0;
        firstFree_ = 0;
    }

    int size() const { return static_cast<int>(slots_.size()); }
    int inUseCount() const { return inUse_; }
    int freeCount() const { return size() - inUse_; }
    bool IsInUse(const T* member) const {
        const auto found = index_.find(member);
        return found != index_.end() && slots_[found->second].inUse;
    }
    // Every member in the order they were built, in use or not.
    const std::vector<T*>& members() const { return members_; }

private:
    struct Slot {
        T* member = nullptr;
        GameObject* root = nullptr;  // what switches on and off: the member may sit on a child
        bool inUse = false;
    };

    // Every slot below firstFree_ is in use, so the search starts there.
    size_t FirstFree() const {
        size_t i = firstFree_;
        while (i < slots_.size() && slots_[i].inUse) ++i;
        return i;
    }

    void Reserve(size_t count) {
        slots_.reserve(count);
        members_.reserve(count);
        index_.reserve(count);
    }

    void Free(size_t index) {
        Slot& slot = slots_[index];
        if (onRelease) onRelease(*slot.member);
        slot.root->SetActive(false);
        slot.inUse = false;
        --inUse_;
        firstFree_ = std::min(firstFree_, index);
    }

    T* Build() {
        if (!hasTemplate()) {
            Log::Error("a pool was asked for a member before it was given a template");
            return nullptr;
        }
        GameObject* root = scene_->Instantiate(template_, parent_);
        T* member = root != nullptr ? root->GetComponentInChildren<T>(true) : nullptr;
        if (member == nullptr) {
            Log::Error("a pool's template built an object without the pooled component");
            if (root != nullptr) scene_->Destroy(root);
            return nullptr;
        }
        if (onCreate) onCreate(*member);
        root->SetActive(false);
        index_.emplace(member, slots_.size());
        slots_.push_back({member, root, false});
        members_.push_back(member);
        return member;
    }

    Scene* scene_ = nullptr;
    Template template_;
    Transform* parent_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<T*> members_;
    std::unordered_map<const T*, size_t> index_;  // member to slot, filled as members are built
    size_t firstFree_ = 0;
    int inUse_ = 0;
};

}  // namespace engine
