// Timed routines as C++20 coroutines: `host::Routine IERestart() { co_await host::Wait{0.5f}; ... }`.
// The part before the first co_await runs at once; a waiting routine resumes after the frame's Updates once its
// time has come. A routine is owned by the object of the behaviour that started it and ends with that object.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace host {

class Routine {
public:
    struct promise_type {
        double resumeAt = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;  // logs and ends the routine
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Suspends the routine for a number of seconds of game time (0 = until the next frame).
struct Wait {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace host
