/*
 * Writes events from three analytics interfaces as JSON lines through one append(), which tags
 * each line with its service. The stream stays open for the object's life.
 */
#include "platform/desktop/file_analytics.h"

#include "engine/engine.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace platform::desktop {

FileAnalytics::FileAnalytics(const std::filesystem::path& file) {
    std::error_code ec;
    // An error here is not looked at, because a folder that could not be made shows up as a failed
    // open just below.
    std::filesystem::create_directories(file.parent_path(), ec);
    out_.open(file, std::ios::app);
    if (!out_)
        engine::log::error("Analytics file '{}' cannot be opened; events are not kept",
                           file.string());
}

void FileAnalytics::append(const char* service, std::string_view name,
                           const engine::EventParameters& parameters) {
    // True after a failed open and also after an earlier failed write, so events are then dropped
    // silently.
    if (!out_) return;
    // The ordered type keeps the keys in the order they are added, time first.
    nlohmann::ordered_json line;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["service"] = service;
    line["name"] = std::string(name);
    if (!parameters.empty()) line["parameters"] = parameters;
    // Names come from the game, but a broken UTF-8 sequence must not stop the line.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed after each event, so lines already reported are not left in the stream's buffer if
    // the game crashes.
    out_.flush();
}

void FileAnalytics::customEvent(std::string_view name, const engine::EventParameters& parameters) {
    append("engine", name, parameters);
}

void FileAnalytics::customData(std::string_view name, const engine::EventParameters& parameters) {
    append("services", name, parameters);
}

void FileAnalytics::checkAndFixDependencies(std::function<void(engine::DependencyStatus)> done) {
    // Goes through the current engine instead of calling done directly, so the caller's code does
    // not run inside its own request.
    engine::Engine::current().delayedCall(
        0.f, true, [done = std::move(done)] { done(engine::DependencyStatus::Available); });
}

void FileAnalytics::logEvent(std::string_view name) {
    // The collection switch governs app events alone and starts off, so those logged before it is
    // enabled are lost.
    if (collecting_) append("app", name, {});
}

}  // namespace platform::desktop
