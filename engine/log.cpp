/*
 * Fans each logged message out to the live captures, the console and the listeners. One mutex
 * guards the state they share; a capture has a second one for its entries, taken while the first
 * is held, so code holding a capture's mutex must not log. Captures enrol in their constructor and
 * leave in their destructor.
 */
#include "engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::log {

namespace {

struct State {
    std::mutex mutex;
    std::vector<Capture*> captures;
    std::vector<std::pair<void*, Listener>> listeners;
    std::shared_ptr<spdlog::logger> logger;
    bool quiet = false;
    bool silent = false;

    State() {
        logger = spdlog::stderr_color_mt("runner");
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::info);
    }
};

// Built on first use, so code that logs during static initialisation finds it ready.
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

}  // namespace

void write(Level level, std::string_view text) {
    State& s = state();
    std::vector<std::pair<void*, Listener>> listeners;
    {
        std::lock_guard lock(s.mutex);
        for (Capture* c : s.captures) c->add(level, text);
        // Copied so that the listeners run after the lock is released: one that logs or removes
        // itself would otherwise deadlock on this non-recursive mutex.
        listeners = s.listeners;
        // Quiet keeps information and warnings off the console; errors always reach it.
        if (!s.silent && (!s.quiet || level == Level::Error))
            s.logger->log(toSpd(level), "{}", text);
    }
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
    std::lock_guard lock(state().mutex);
    // Drops every listener registered with this context, whichever function it has.
    std::erase_if(state().listeners, [&](auto& l) { return l.first == context; });
}

Capture::Capture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

Capture::~Capture() {
    // Waits for a write in progress, which may still be adding to this capture.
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
        // An empty fragment is found in every text, so the default counts all messages at the
        // level.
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
