#pragma once
// Routines: C++20 coroutines owned by a behaviour, resumed by the world's frame loop.
//
//   Routine Deer::Flee() {
//       co_await wait(2.0);                 // 2 s of game time
//       co_await waitReal(1.0);             // 1 s of real time
//       co_await nextFrame();
//       co_await endOfFrame();
//       co_await waitUntil([&] { return done; });
//       co_await Calm();                    // another routine, to its end
//   }
//
// A routine does nothing until a behaviour starts it (Behaviour::startRoutine).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t task = 0;
        std::coroutine_handle<> continuation; // parent waiting on this routine

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
enum class WaitKind { Game, Real, NextFrame, EndOfFrame, Condition };
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

// Seconds of game time (slowed or stopped by the time scale).
inline detail::WaitAwaiter wait(double seconds) {
    return {detail::WaitKind::Game, seconds, {}};
}
// Seconds of real time, unaffected by the time scale.
inline detail::WaitAwaiter waitReal(double seconds) {
    return {detail::WaitKind::Real, seconds, {}};
}
inline detail::WaitAwaiter nextFrame() {
    return {detail::WaitKind::NextFrame, 0, {}};
}
// After every update, late update and routine of this frame, before deferred destroys.
inline detail::WaitAwaiter endOfFrame() {
    return {detail::WaitKind::EndOfFrame, 0, {}};
}
// Checked once per frame in the routine step, starting with the next frame.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {detail::WaitKind::Condition, 0, std::move(condition)};
}

} // namespace engine
