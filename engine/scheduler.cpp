#include "engine/scheduler.h"

#include "engine/component.h"
#include "engine/guard.h"
#include "engine/log.h"
#include "engine/time.h"

#include <algorithm>

namespace engine {

namespace {
// Waits expressed in seconds are compared with a little slack so that 30 frames of 1/60 s
// count as half a second.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    log::error("Routine failed: {}", currentFailure());
}

Scheduler::Scheduler(const Time& time) : time_(time) {
    // Room for what a run keeps going at once, so that play does not grow the lists.
    routines_.reserve(64);
    calls_.reserve(64);
    dueScratch_.reserve(64);
}

Scheduler::CallName::CallName(std::string_view name, Scheduler& scheduler) {
    if (name.size() <= inline_.size()) {
        name.copy(inline_.data(), name.size());
        size_ = static_cast<uint8_t>(name.size());
    } else {
        interned_ = scheduler.intern(name);
    }
}

Scheduler::~Scheduler() {
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle Scheduler::start(Component* owner, Routine routine) {
    if (!routine) return {};
    RoutineEntry entry;
    entry.handle = routine.release();
    entry.owner = owner;
    entry.id = nextId_++;
    routines_.push_back(entry);
    RoutineHandle handle{entry.id};
    resume(routines_.size() - 1);
    return handle;
}

namespace {
// What belongs to a component that is about to be destroyed waits: it runs on if the
// component is taken out of the destroyed tree in time, and is dropped with it otherwise.
bool waiting(const Component* owner) {
    return owner && owner->destroyPending();
}
}  // namespace

bool Scheduler::ready(const RoutineEntry& e) const {
    const auto& p = e.handle.promise();
    // Every wait lasts at least until the next frame.
    if (p.wait != WaitKind::None && time_.frameCount() <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::GameTime:
            return time_.time() + kWaitEpsilon >= p.until;
        case WaitKind::RealTime:
            return time_.realtimeSinceStartup() + kWaitEpsilon >= p.until;
        case WaitKind::Condition:
            return !p.condition || p.condition();
    }
    return true;
}

void Scheduler::resume(size_t index) {
    // The vector may grow while the routine runs (it can start others): re-read by index.
    routines_[index].running = true;
    routines_[index].handle.promise().wait = WaitKind::None;
    Routine::Handle h = routines_[index].handle;
    h.resume();
    RoutineEntry& e = routines_[index];
    e.running = false;
    if (e.stopped || h.done()) {
        h.destroy();
        e.handle = {};
        e.stopped = true;
        routinesDirty_ = true;
    }
}

void Scheduler::stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : routines_) {
        if (e.id != handle.id || e.stopped) continue;
        e.stopped = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
        }
        routinesDirty_ = true;
        return;
    }
}

bool Scheduler::running(RoutineHandle handle) const {
    for (const auto& e : routines_)
        if (e.id == handle.id) return !e.stopped;
    return false;
}

void Scheduler::stopAll(const Component* owner) {
    for (auto& e : routines_) {
        if (e.owner != owner || e.stopped) continue;
        e.stopped = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
        }
        routinesDirty_ = true;
    }
}

void Scheduler::invoke(Component* owner, std::string_view name, double delay, bool realtime,
                       std::function<void()> fn) {
    CallEntry e;
    e.owner = owner;
    e.name = CallName(name, *this);
    e.realtime = realtime;
    e.due = (realtime ? time_.realtimeSinceStartup() : time_.time()) + std::max(delay, 0.0);
    e.seq = nextSeq_++;
    e.fn = std::move(fn);
    calls_.push_back(std::move(e));
}

std::string_view Scheduler::intern(std::string_view name) {
    if (name.empty()) return {};
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return *it;
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view name) {
    for (auto& e : calls_)
        if (!e.cancelled && e.owner == owner && e.name.view() == name) {
            e.cancelled = true;
            callsDirty_ = true;
        }
}

bool Scheduler::isInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const CallEntry& e) {
        return !e.cancelled && e.owner == owner && e.name.view() == name;
    });
}

void Scheduler::forget(const Component* owner) {
    stopAll(owner);
    for (auto& e : calls_)
        if (e.owner == owner && !e.cancelled) {
            e.cancelled = true;
            callsDirty_ = true;
        }
}

void Scheduler::update() {
    inUpdate_ = true;
    // Routines started during this pass already ran their first step; their waits are
    // measured from now, so looking at them again here does nothing early.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || e.running || waiting(e.owner) || !ready(e)) continue;
        resume(i);
    }

    // Due calls run in the order of their due time, then of scheduling.
    dueScratch_.clear();
    for (size_t i = 0; i < calls_.size(); ++i) {
        const CallEntry& e = calls_[i];
        if (e.cancelled || waiting(e.owner)) continue;
        double now = e.realtime ? time_.realtimeSinceStartup() : time_.time();
        if (now + kWaitEpsilon >= e.due) dueScratch_.push_back(i);
    }
    std::sort(dueScratch_.begin(), dueScratch_.end(), [&](size_t a, size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].seq < calls_[b].seq;
    });
    for (size_t i : dueScratch_) {
        // A call may cancel later ones (or schedule new ones, which land at the back).
        if (calls_[i].cancelled) continue;
        calls_[i].cancelled = true;
        callsDirty_ = true;
        std::function<void()> fn = std::move(calls_[i].fn);
        if (fn) guarded("Delayed call", fn);
    }
    inUpdate_ = false;
    compactRoutines();
    compactCalls();
}

void Scheduler::compactRoutines() {
    if (!routinesDirty_ || inUpdate_) return;
    // Entries still running (a stop from inside the routine) keep their place.
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped && !e.running; });
    routinesDirty_ = false;
}

void Scheduler::compactCalls() {
    if (!callsDirty_ || inUpdate_) return;
    std::erase_if(calls_, [](const CallEntry& e) { return e.cancelled; });
    callsDirty_ = false;
}

size_t Scheduler::routineCount() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](const RoutineEntry& e) { return !e.stopped; });
}

size_t Scheduler::pendingCallCount() const {
    return std::count_if(calls_.begin(), calls_.end(),
                         [](const CallEntry& e) { return !e.cancelled; });
}

}  // namespace engine
