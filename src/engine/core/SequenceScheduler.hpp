/*
 * Holds the record kept for each started sequence and the scheduler that drives them. The
 * scheduler owns the records for its whole life and moves them between a free and an active list;
 * TickFrame and TickFixedStep advance the active ones.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Sequence.hpp"

namespace engine {

class Component;
struct Time;

struct SequenceState {
    uint64_t id = 0;
    Component* owner = nullptr;
    // The outermost frame; destroying it ends the whole chain.
    std::coroutine_handle<> top;
    std::coroutine_handle<> leaf;  // the innermost sub-sequence, the one to resume
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    // TickFrame resumes only once frameCount exceeds this.
    int64_t frame = 0;
    std::function<bool()> predicate;
    int running = 0;
    bool finished = false;
    bool cancelled = false;
    bool released = true;
    const Time* time = nullptr;
};

// Runs the scene's sequences: resumes each one when what it waits for has happened.
class SequenceScheduler {
public:
    // The clock is kept by reference and must outlive the scheduler.
    explicit SequenceScheduler(const Time& time) : time_(time) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Component* owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopOwner(const Component* owner);
    bool IsRunning(SequenceHandle handle) const;
    int CountOwned(const Component* owner) const;

    void TickFrame();
    void TickFixedStep();
    void Clear();
    size_t activeCount() const;

private:
    SequenceState* Acquire();
    void Resume(SequenceState* s);
    void Finish(SequenceState* s);
    void Compact();

    const Time& time_;
    uint64_t nextId_ = 1;
    // Owned through pointers, so states keep their address as the vector grows and handles can
    // point at them.
    std::vector<std::unique_ptr<SequenceState>> storage_;
    std::vector<SequenceState*> free_;
    std::vector<SequenceState*> active_;
    bool needsCompact_ = false;
};

}  // namespace engine
