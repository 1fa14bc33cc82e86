#include "platform/web/console_analytics.h"

#include "engine/engine.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace {

EM_JS(void, web_analytics_line, (const char* line), {
    console.info('analytics ' + UTF8ToString(line));
});

}  // namespace

namespace platform::web {

void ConsoleAnalytics::write(const char* service, std::string_view name,
                             const engine::EventParameters& parameters) {
    nlohmann::ordered_json line;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["service"] = service;
    line["name"] = std::string(name);
    if (!parameters.empty()) line["parameters"] = parameters;
    // Names come from the game, but a broken UTF-8 sequence must not stop the line.
    web_analytics_line(
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

void ConsoleAnalytics::customEvent(std::string_view name,
                                   const engine::EventParameters& parameters) {
    write("engine", name, parameters);
}

void ConsoleAnalytics::customData(std::string_view name,
                                  const engine::EventParameters& parameters) {
    write("services", name, parameters);
}

void ConsoleAnalytics::checkAndFixDependencies(
    std::function<void(engine::DependencyStatus)> done) {
    engine::Engine::current().delayedCall(
        0.f, true, [done = std::move(done)] { done(engine::DependencyStatus::Available); });
}

void ConsoleAnalytics::logEvent(std::string_view name) {
    if (collecting_) write("app", name, {});
}

}  // namespace platform::web
