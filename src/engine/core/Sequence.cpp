/*
 * Runs coroutines as timed sequences, with frames recycled through a per-thread pool. Start takes
 * the frame out of a Sequence, ties it to a SequenceState and runs it to its first wait, where an
 * awaiter writes the wait into that state. TickFrame and TickFixedStep later test the wait and
 * resume the leaf, the innermost coroutine of the chain. Awaiting a sub-sequence moves the leaf
 * inward, and its end moves it back out. Finish destroys the frames, and Compact afterwards
 * returns the state for reuse.
 */
#include "engine/core/Sequence.hpp"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SequenceScheduler.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {

// Recycles coroutine frames by size class so starting a sequence mid-race does not
// go to the heap once the first few of each size have been made.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

    ~FramePool() {
        for (auto& list : free_) {
            for (void* p : list) ::operator delete(p);
        }
    }
    void* Allocate(std::size_t size) {
        // Rounds up to whole granules: 65 bytes gives (65 + 63) / 64 = 2, so the block comes from
        // free_[1].
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls == 0 || cls > kClasses) return ::operator new(size);
        auto& list = free_[cls - 1];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        // The full class size is allocated, not the requested one, because the block may next
        // serve a larger frame of the same class.
        return ::operator new(cls* kGranule);
    }
    void Free(void* p, std::size_t size) {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls == 0 || cls > kClasses) {
            ::operator delete(p);
            return;
        }
        free_[cls - 1].push_back(p);
    }

private:
    std::vector<void*> free_[kClasses];
};

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

int64_t WaitFrame(const Time& t) {
    // Waiting a frame from inside a physics step resumes in this frame's sequence pass.
    return t.frameCount - (t.inFixedTimeStep ? 1 : 0);
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }
void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept { Pool().Free(p, size); }

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence ended by an error: ") + e.what());
    } catch (...) {
        Log::Error("sequence ended by an unknown error");
    }
    // Resume sees this flag once control returns and destroys the whole chain.
    if (state != nullptr) state->cancelled = true;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle outer) noexcept {
    promise_type& inner = handle_.promise();
    // The inner coroutine shares the outer one's state, so its waits are recorded there and the
    // next Resume enters it directly.
    inner.state = outer.promise().state;
    inner.parent = outer;
    if (inner.state != nullptr) inner.state->leaf = handle_;
    return handle_;
}

// A sub-sequence hands control straight back to its awaiting parent. The outermost one marks the
// state finished and returns to the caller of resume(), staying suspended so that Finish can still
// destroy its frame.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.state != nullptr) p.state->leaf = p.parent;
        return p.parent;
    }
    if (p.state != nullptr) p.state->finished = true;
    return std::noop_coroutine();
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState* s = h.promise().state;
    if (s == nullptr) return;
    const Time& t = *s->time;
    s->wait = kind;
    // Recorded for timed waits too, so Seconds(0) still waits for a later TickFrame.
    s->frame = WaitFrame(t);
    // At time 10.0, Seconds(1.5) gives until = 11.5.
    if (kind == WaitKind::ScaledTime) s->until = t.time + seconds;
    if (kind == WaitKind::RealTime) s->until = t.unscaledTime + seconds;
}

void PredicateAwaiter::await_suspend(Sequence::Handle h) {
    SequenceState* s = h.promise().state;
    if (s == nullptr) return;
    s->wait = kind;
    s->frame = WaitFrame(*s->time);
    s->predicate = std::move(predicate);
}

// ---------------------------------------------------------------------------

SequenceScheduler::~SequenceScheduler() { Clear(); }

SequenceState* SequenceScheduler::Acquire() {
    if (free_.empty()) {
        storage_.push_back(std::make_unique<SequenceState>());
        free_.push_back(storage_.back().get());
    }
    SequenceState* s = free_.back();
    free_.pop_back();
    // A fresh id makes handles from this state's earlier use stale.
    s->id = nextId_++;
    s->released = false;
    s->finished = false;
    s->cancelled = false;
    s->running = 0;
    s->wait = WaitKind::None;
    s->time = &time_;
    return s;
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    Sequence::Handle h = sequence.Release();
    SequenceState* s = Acquire();
    s->owner = owner;
    s->top = h;
    s->leaf = h;
    h.promise().state = s;
    active_.push_back(s);
    // Built before Resume, because a sequence that ends in its first run has its id reset to 0 by
    // Finish.
    const SequenceHandle handle{s, s->id};
    Resume(s);
    return handle;
}

void SequenceScheduler::Resume(SequenceState* s) {
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    // While the count is above zero, Stop and StopOwner only set cancelled: destroying a coroutine
    // that is executing is undefined behaviour, so Finish waits until resume() has returned.
    ++s->running;
    s->leaf.resume();
    --s->running;
    if (s->running == 0 && (s->finished || s->cancelled)) Finish(s);
}

void SequenceScheduler::Finish(SequenceState* s) {
    if (s->released) return;
    // Set first, so a destructor in the frame that calls Stop finds the state already released.
    s->released = true;
    // Destroying the outer frame destroys any sub-sequence it is awaiting.
    if (s->top) s->top.destroy();
    s->top = {};
    s->leaf = {};
    s->predicate = nullptr;
    s->owner = nullptr;
    s->id = 0;
    needsCompact_ = true;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    SequenceState* s = handle.state;
    if (s == nullptr || s->id != handle.id || s->released) return;
    s->cancelled = true;
    if (s->running == 0) Finish(s);
}

void SequenceScheduler::StopOwner(const Component* owner) {
    for (size_t i = 0; i < active_.size(); ++i) {
        SequenceState* s = active_[i];
        if (s->released || s->owner != owner) continue;
        s->cancelled = true;
        if (s->running == 0) Finish(s);
    }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    const SequenceState* s = handle.state;
    return s != nullptr && s->id == handle.id && !s->released && !s->finished && !s->cancelled;
}

int SequenceScheduler::CountOwned(const Component* owner) const {
    int n = 0;
    for (const SequenceState* s : active_) {
        if (!s->released && !s->cancelled && s->owner == owner) ++n;
    }
    return n;
}

void SequenceScheduler::TickFrame() {
    // Sequences started during this pass land beyond count and are first tested on the next call,
    // having already run to their first wait.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceState* s = active_[i];
        if (s->released || s->cancelled || s->finished || s->running > 0) continue;
        if (time_.frameCount <= s->frame) continue;
        bool ready = false;
        switch (s->wait) {
        case WaitKind::Frame:
            ready = true;
            break;
        case WaitKind::ScaledTime:
            ready = time_.time >= s->until;
            break;
        case WaitKind::RealTime:
            ready = time_.unscaledTime >= s->until;
            break;
        case WaitKind::While:
            ready = !s->predicate();
            break;
        case WaitKind::Until:
            ready = s->predicate();
            break;
        case WaitKind::FixedStep:
        case WaitKind::None:
            break;
        }
        // The predicate may have stopped this very sequence.
        if (ready && !s->released && !s->cancelled) Resume(s);
    }
    Compact();
}

void SequenceScheduler::TickFixedStep() {
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceState* s = active_[i];
        // No frame number is checked, so a sequence that waits again for a fixed step resumes once
        // per call, even several times a frame.
        if (s->released || s->cancelled || s->running > 0 || s->wait != WaitKind::FixedStep) continue;
        Resume(s);
    }
    Compact();
}

void SequenceScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t out = 0;
    // Survivors slide down in order: A, B, C with B released becomes A, C, and B goes to free_.
    for (SequenceState* s : active_) {
        if (s->released) {
            free_.push_back(s);
        } else {
            active_[out++] = s;
        }
    }
    active_.resize(out);
}

void SequenceScheduler::Clear() {
    for (SequenceState* s : active_) {
        if (!s->released && s->running == 0) Finish(s);
    }
    Compact();
}

size_t SequenceScheduler::activeCount() const {
    size_t n = 0;
    for (const SequenceState* s : active_) {
        if (!s->released && !s->cancelled) ++n;
    }
    return n;
}

}  // namespace engine
