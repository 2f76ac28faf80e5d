#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Named delayed calls ("ResetDealDamage" in 0.1 s). They count scaled time, keep
// running while their owner is inactive, and end only when they fire, are cancelled
// or their owner is destroyed.
class InvokeScheduler {
public:
    static constexpr std::size_t kMaxName = 47;

    void Schedule(const Component* owner, std::string_view name, double fireTime, std::function<void()> fn);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    bool IsPending(const Component* owner, std::string_view name) const;
    bool IsPending(const Component* owner) const;
    // Fires every call due at `now` that was scheduled before this pass began.
    void Tick(double now);
    void Clear() { entries_.clear(); }
    size_t pendingCount() const;

private:
    struct Entry {
        const Component* owner = nullptr;
        char name[kMaxName + 1] = {};
        double fireTime = 0.0;
        std::function<void()> fn;
        bool live = false;
    };
    static bool NameIs(const Entry& e, std::string_view name);
    void Compact();

    std::vector<Entry> entries_;
    bool needsCompact_ = false;
};

}  // namespace engine
