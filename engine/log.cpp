#include "engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>

namespace engine::log {

namespace {

struct State {
    std::mutex mutex;
    std::vector<Capture*> captures;
    std::vector<std::pair<void*, Listener>> listeners;
    // Calls to listeners under way on any thread, so that removing one can wait for them.
    int listenerCalls = 0;
    std::condition_variable listenersIdle;
    std::shared_ptr<spdlog::logger> logger;
    bool quiet = false;
    bool silent = false;

    State() {
        logger = spdlog::stderr_color_mt("runner");
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::info);
    }
};

State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Listener calls this thread is inside of (a listener that logs, or removes itself).
thread_local int tListenerDepth = 0;

}  // namespace

void write(Level level, std::string_view text) {
    State& s = state();
    std::vector<std::pair<void*, Listener>> listeners;
    {
        std::lock_guard lock(s.mutex);
        for (Capture* c : s.captures) c->add(level, text);
        listeners = s.listeners;
        if (!listeners.empty()) ++s.listenerCalls;
        // Quiet keeps information and warnings off the console; errors always reach it.
        if (!s.silent && (!s.quiet || level == Level::Error))
            s.logger->log(toSpd(level), "{}", text);
    }
    if (listeners.empty()) return;
    struct CallScope {
        State& s;
        CallScope(State& state) : s(state) { ++tListenerDepth; }
        ~CallScope() {
            --tListenerDepth;
            {
                std::lock_guard lock(s.mutex);
                --s.listenerCalls;
            }
            s.listenersIdle.notify_all();
        }
    } scope(s);
    for (auto& [ctx, fn] : listeners) fn(ctx, level, text);
}

void setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

void silence(bool silent) {
    std::lock_guard lock(state().mutex);
    state().silent = silent;
}

void addListener(void* context, Listener fn) {
    std::lock_guard lock(state().mutex);
    state().listeners.emplace_back(context, fn);
}

void removeListener(void* context) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    std::erase_if(s.listeners, [&](auto& l) { return l.first == context; });
    // Another thread may be calling the listener with a copy of the old list: wait until no
    // call but this thread's own is under way, so the context can be freed afterwards.
    s.listenersIdle.wait(lock, [&] { return s.listenerCalls <= tListenerDepth; });
}

Capture::Capture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

Capture::~Capture() {
    std::lock_guard lock(state().mutex);
    std::erase(state().captures, this);
}

void Capture::add(Level level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
}

std::vector<Entry> Capture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int Capture::count(Level level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

bool Capture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
}

void Capture::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine::log
