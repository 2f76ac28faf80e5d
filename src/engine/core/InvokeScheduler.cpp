/*
 * Keeps delayed calls in one unsorted list and runs those that are due on each Tick. Cancelling or
 * firing only marks an entry dead; Compact erases the dead ones afterwards, so indexes stay valid
 * while callbacks run. Entries are matched by owner pointer and by a name cut to kMaxName
 * characters.
 */
#include "engine/core/InvokeScheduler.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

bool InvokeScheduler::NameIs(const Entry& e, std::string_view name) {
    // The query is cut just as Schedule cuts the stored name, so long names still match. Two names
    // that differ only beyond kMaxName count as the same.
    const std::size_t n = std::min(name.size(), kMaxName);
    return std::strlen(e.name) == n && std::memcmp(e.name, name.data(), n) == 0;
}

// Nothing is merged: scheduling one name twice fires twice, and a single Cancel by that name drops
// both.
void InvokeScheduler::Schedule(const Component* owner, std::string_view name, double fireTime,
                               std::function<void()> fn) {
    Entry e;
    e.owner = owner;
    const std::size_t n = std::min(name.size(), kMaxName);
    std::memcpy(e.name, name.data(), n);
    e.name[n] = '\0';
    e.fireTime = fireTime;
    e.fn = std::move(fn);
    e.live = true;
    entries_.push_back(std::move(e));
}

void InvokeScheduler::Cancel(const Component* owner, std::string_view name) {
    for (Entry& e : entries_) {
        if (e.live && e.owner == owner && NameIs(e, name)) {
            e.live = false;
            // Frees whatever the callback captured now, without waiting for the entry to be
            // erased.
            e.fn = nullptr;
            needsCompact_ = true;
        }
    }
}

void InvokeScheduler::CancelAll(const Component* owner) {
    for (Entry& e : entries_) {
        if (e.live && e.owner == owner) {
            e.live = false;
            e.fn = nullptr;
            needsCompact_ = true;
        }
    }
}

bool InvokeScheduler::IsPending(const Component* owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.live && e.owner == owner && NameIs(e, name); });
}

bool InvokeScheduler::IsPending(const Component* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.live && e.owner == owner; });
}

size_t InvokeScheduler::pendingCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

void InvokeScheduler::Tick(double now) {
    // Fixed before the loop, so a call scheduled by a callback waits for the next Tick even if
    // already due; a zero-delay call that reschedules itself cannot loop forever. Due calls run in
    // the order they were scheduled, not by time: one due at 2.0 and added first runs before one
    // due at 1.0.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexing is used throughout because growth of the list would invalidate references and
        // iterators. An entry cancelled by an earlier callback is skipped here.
        if (!entries_[i].live || entries_[i].fireTime > now) continue;
        // Take the call out first: it may schedule or cancel others (and grow the list).
        std::function<void()> fn = std::move(entries_[i].fn);
        entries_[i].live = false;
        entries_[i].fn = nullptr;
        needsCompact_ = true;
        if (fn) fn();
    }
    Compact();
}

void InvokeScheduler::Compact() {
    // The flag spares a scan when nothing has died.
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Keeps the survivors in their relative order, on which the firing order depends.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
}

}  // namespace engine
