#pragma once
// Runs routines and delayed calls once per frame, after the per-frame callbacks.

#include "engine/routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `routine` (running it to its first wait) on behalf of `owner` (may be null).
    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    bool running(RoutineHandle handle) const;
    void stopAll(const Component* owner);

    /// Delayed call. `name` may be empty; `owner` may be null for calls nobody owns.
    void invoke(Component* owner, std::string_view name, double delay, bool realtime,
                std::function<void()> fn);
    void cancelInvoke(const Component* owner, std::string_view name);
    bool isInvoking(const Component* owner, std::string_view name) const;
    /// Forgets everything owned by `owner` (it is being destroyed).
    void forget(const Component* owner);

    /// One frame's worth of work: resumes routines whose wait is over and runs due calls.
    void update();

    size_t routineCount() const;
    size_t pendingCallCount() const;

private:
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint64_t id = 0;
        bool running = false;
        bool stopped = false;
    };
    /// A call's name: a short one is kept in the entry itself, a long one points into names_.
    class CallName {
    public:
        CallName() = default;
        CallName(std::string_view name, Scheduler& scheduler);
        std::string_view view() const { return interned_.empty() ? std::string_view(inline_.data(), size_) : interned_; }

    private:
        std::array<char, 31> inline_{};
        uint8_t size_ = 0;
        std::string_view interned_;
    };
    struct CallEntry {
        Component* owner = nullptr;
        CallName name;
        double due = 0.0;
        bool realtime = false;
        uint64_t seq = 0;
        bool cancelled = false;
        std::function<void()> fn;
    };

    bool ready(const RoutineEntry& e) const;
    void resume(size_t index);
    void compactRoutines();
    void compactCalls();
    std::string_view intern(std::string_view name);

    const Time& time_;
    std::vector<RoutineEntry> routines_;
    std::vector<CallEntry> calls_;
    // Every long call name ever used, made once so scheduling it again does not allocate.
    std::set<std::string, std::less<>> names_;
    std::vector<size_t> dueScratch_;
    uint64_t nextId_ = 1;
    uint64_t nextSeq_ = 1;
    bool routinesDirty_ = false;
    bool callsDirty_ = false;
    bool inUpdate_ = false;
};

}  // namespace engine
