// Timed routines as C++20 coroutines, owned by a behaviour and ended with it:
//
//   Routine Door::Open() {
//       co_await Seconds(0.5f);
//       co_await Until([this] { return clear; });
//       co_await NextFrame();
//   }
//   StartRoutine(Open());
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, Child };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double duration = 0;
    std::function<bool()> until;
    std::uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::uint64_t entryId = 0;  // the scheduler's entry running this frame
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // `co_await Child()` runs the child routine to its end before going on.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);  // false when the child finished at once
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait{WaitKind::NextFrame}; }
    void await_resume() const noexcept {}
};

// Scaled game time.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait{WaitKind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

// Real time, unaffected by the time scale.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait{WaitKind::RealSeconds, seconds};
    }
    void await_resume() const noexcept {}
};

// Checked once a frame, after Update.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait{WaitKind::Until, 0, std::move(predicate)};
    }
    void await_resume() const noexcept {}
};

// Identifies a running routine for StopRoutine; 0 is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
