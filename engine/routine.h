#pragma once
// Routines are C++20 coroutines run by the engine's scheduler, so that a sequence of timed
// steps reads as its list of steps:
//
//   engine::Routine Blink(Thing* self) {
//       co_await engine::waitSeconds(0.5f);   // game time: stops at a time scale of 0
//       self->show();
//       co_await engine::nextFrame();
//   }
//
// Every wait lasts at least until the next frame: a wait of 0 seconds (or less, or not a
// number) resumes in the next frame, like nextFrame(), never in the frame it began in, so a
// routine that waits in a loop cannot hold a frame up.

#include "engine/block_pool.h"
#include "engine/coroutine.h"

#include <cstdint>
#include <new>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, Condition };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        int64_t frame = 0;
        double until = 0.0;
        std::function<bool()> condition;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // A routine's frame is one of a few sizes, made and gone as the game plays: from the
        // block pool, starting one in play allocates nothing once one like it has run.
        static void* operator new(size_t bytes) {
            if (void* p = block_pool::allocate(bytes)) return p;
            throw std::bad_alloc();
        }
        static void operator delete(void* p) { block_pool::release(p); }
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

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    Handle handle_;
};

/// Identifies a started routine; empty when none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {
int64_t currentFrame();
double currentGameTime();
double currentRealTime();
}  // namespace detail

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = kind;
        p.frame = detail::currentFrame();
        const double s = seconds > 0.0 ? seconds : 0.0;  // also for NaN
        switch (kind) {
            case WaitKind::Frame:
                break;
            case WaitKind::GameTime:
                p.until = detail::currentGameTime() + s;
                break;
            case WaitKind::RealTime:
                p.until = detail::currentRealTime() + s;
                break;
            case WaitKind::Condition:
                p.condition = std::move(condition);
                break;
            case WaitKind::None:
                break;
        }
    }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
inline WaitAwaiter nextFrame() {
    return {WaitKind::Frame, 0.0, {}};
}
/// Resumes once this many seconds of scaled game time have passed.
inline WaitAwaiter waitSeconds(float s) {
    return {WaitKind::GameTime, s, {}};
}
/// Resumes once this many seconds of real time have passed, whatever the time scale.
inline WaitAwaiter waitRealSeconds(float s) {
    return {WaitKind::RealTime, s, {}};
}
/// Resumes in the first later frame in which `condition` holds (checked once a frame).
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition)};
}

}  // namespace engine
