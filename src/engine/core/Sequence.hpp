#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct SequenceState;

// A timed sequence: a coroutine owned by a component and resumed by its scene.
//
//   Sequence DoCountdown() {
//       co_await Seconds(1.0f);   // scaled game time
//       co_await RealSeconds(1);  // keeps running at time scale 0
//       co_await NextFrame();
//       co_await WaitWhile([this] { return panel->activeSelf(); });
//   }
//   StartSequence(DoCountdown());
//
// A started sequence runs at once up to its first wait. Awaiting another Sequence runs
// it to its end as part of this one (stopping the outer one stops both).
class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceState* state = nullptr;
        Handle parent;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        // Frames come from a recycling pool: sequences start often during play.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await of a sub-sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started sequence; stale handles simply report "not running".
struct SequenceHandle {
    SequenceState* state = nullptr;
    uint64_t id = 0;
    explicit operator bool() const { return state != nullptr; }
};

enum class WaitKind : uint8_t { None, Frame, ScaledTime, RealTime, FixedStep, While, Until };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct PredicateAwaiter {
    WaitKind kind;  // While or Until
    std::function<bool()> predicate;
    bool await_ready() const { return kind == WaitKind::While ? !predicate() : predicate(); }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// One frame.
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0.0}; }
// Seconds of scaled game time (at least one frame).
inline WaitAwaiter Seconds(double s) { return {WaitKind::ScaledTime, s}; }
// Seconds of real time: unaffected by the time scale or bullet time.
inline WaitAwaiter RealSeconds(double s) { return {WaitKind::RealTime, s}; }
// Until right after the next physics step.
inline WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0.0}; }
// Checked now and then once per frame.
inline PredicateAwaiter WaitWhile(std::function<bool()> pred) { return {WaitKind::While, std::move(pred)}; }
inline PredicateAwaiter WaitUntil(std::function<bool()> pred) { return {WaitKind::Until, std::move(pred)}; }

}  // namespace engine
