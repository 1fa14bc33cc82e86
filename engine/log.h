#pragma once
// The game's log: information, warning and error, through spdlog. Tests attach a capture to
// read what was logged.

#include <fmt/format.h>

#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Entry {
    Level level;
    std::string text;
};

void write(Level level, std::string_view text);

/// Formats into a buffer on the stack, so that logging a line of usual length (a state
/// change in play) allocates nothing.
template <class... Args>
void writeFormatted(Level level, fmt::format_string<Args...> f, Args&&... args) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), f, std::forward<Args>(args)...);
    write(level, std::string_view(text.data(), text.size()));
}

template <class... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    writeFormatted(Level::Info, f, std::forward<Args>(args)...);
}
template <class... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) {
    writeFormatted(Level::Warning, f, std::forward<Args>(args)...);
}
template <class... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    writeFormatted(Level::Error, f, std::forward<Args>(args)...);
}

/// Records every message while it lives (thread-safe).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Entry> entries() const;
    /// Number of messages at `level` whose text contains `fragment`.
    int count(Level level, std::string_view fragment = {}) const;
    bool contains(std::string_view fragment) const;
    void clear();

private:
    friend void write(Level, std::string_view);
    void add(Level level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

/// Sets where the console output goes: stderr by default; quiet keeps information and
/// warnings off it, while errors still reach it (captures and listeners see every message).
void setQuiet(bool quiet);
/// Keeps every message off the console, errors too: only for harnesses whose inputs are
/// meant to be bad (fuzzing).
void silence(bool silent);

/// Listener for every message, called on the thread that logs it.
using Listener = void (*)(void* context, Level level, std::string_view text);
void addListener(void* context, Listener fn);
/// Once this returns, no thread is calling the listeners of `context` any more (except the
/// calling thread itself, when it removes a listener from inside one).
void removeListener(void* context);

}  // namespace engine::log
