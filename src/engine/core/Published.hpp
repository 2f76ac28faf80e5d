#pragma once

#include <typeinfo>

namespace engine {

// The one way a class makes itself reachable as `T::Instance`.
//
//     class SoundManager : public engine::Component, public engine::Published<SoundManager> {
//         void Awake() override { Publish(); }
//     };
//     if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(...);
//
// - Publish() makes this object `T::Instance`. Managers publish in Awake, panels in
//   PostInit, a settings store when its owner opens it.
// - Only the object that is `T::Instance` changes it when it goes: its Unpublish() (or its
//   destructor, which always unpublishes) hands `T::Instance` back to the newest other
//   live object of T that published, or to nullptr when there is none. An object that
//   is published but not current leaves quietly. `T::Instance` never dangles.
// - A second live object publishing while the first lives is allowed (two games in one
//   process, a test's recording stand-in) but rarely meant, so it logs a warning; the
//   newer one is `T::Instance` until it goes.
//
// `T::Instance` is read-only for everyone else: it reads as a `T*` (compare, test, ->, *,
// assign to a `T*`), and nothing but Publish and Unpublish can set it.
//
// Which of a game's published services may be absent, and how its callers guard, is the
// game's own rule, written once (Gearstorm's is the README's "Published managers").
template <class T>
class Published {
public:
    class Handle {
    public:
        constexpr Handle() = default;
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

        T* get() const { return current_; }
        operator T*() const { return current_; }
        T* operator->() const { return current_; }
        T& operator*() const { return *current_; }

    private:
        friend class Published;
        T* current_ = nullptr;
    };

    static inline Handle Instance;

    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    void Publish();
    void Unpublish();
    bool isPublished() const { return self_ != nullptr; }

protected:
    Published() = default;
    ~Published() { Unpublish(); }

private:
    // Every live published object of T, newest first, linked through the objects
    // themselves so publishing never allocates.
    static inline Published* newest_ = nullptr;
    Published* older_ = nullptr;
    Published* newer_ = nullptr;
    T* self_ = nullptr;
};

namespace published_detail {
void WarnSecondLive(const std::type_info& type);
}

template <class T>
void Published<T>::Publish() {
    if (newest_ == this) return;
    Unpublish();
    if (newest_ != nullptr) published_detail::WarnSecondLive(typeid(T));
    self_ = static_cast<T*>(this);
    older_ = newest_;
    if (older_ != nullptr) older_->newer_ = this;
    newest_ = this;
    Instance.current_ = self_;
}

template <class T>
void Published<T>::Unpublish() {
    if (self_ == nullptr) return;
    if (newer_ != nullptr) {
        newer_->older_ = older_;
    } else {
        newest_ = older_;
    }
    if (older_ != nullptr) older_->newer_ = newer_;
    older_ = newer_ = nullptr;
    self_ = nullptr;
    Instance.current_ = newest_ != nullptr ? newest_->self_ : nullptr;
}

}  // namespace engine
