#pragma once
// The answer of an asynchronous service call (an HTTP GET, a store request). The service
// finishes it once, from any thread; the main thread polls it, and a routine waits for it:
//
//   auto answer = client.get(url, limit);
//   co_await engine::waitFor(*answer);
//   use(answer->value());

#include "engine/routine.h"

#include <atomic>
#include <cassert>
#include <memory>
#include <utility>

namespace engine {

template <class T>
class Pending {
public:
    Pending() = default;
    explicit Pending(T value) { finish(std::move(value)); }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    /// The answer; only once done.
    const T& value() const {
        assert(isDone());
        return value_;
    }
    /// Gives the answer; a second answer is ignored.
    void finish(T value) {
        if (finishing_.exchange(true)) return;
        value_ = std::move(value);
        done_.store(true, std::memory_order_release);
    }

private:
    T value_{};
    std::atomic<bool> finishing_{false};
    std::atomic<bool> done_{false};
};

template <class T>
std::shared_ptr<Pending<T>> finished(T value) {
    return std::make_shared<Pending<T>>(std::move(value));
}

/// Resumes in the first frame after the answer arrived. The caller keeps `pending` alive
/// across the wait.
template <class T>
WaitAwaiter waitFor(const Pending<T>& pending) {
    // A plain pointer keeps the condition small enough to be stored without an allocation.
    const Pending<T>* p = &pending;
    return waitUntil([p] { return p->isDone(); });
}

}  // namespace engine
