/*
 * Three analytics services end in one private write(), which turns an event into a line of text
 * and hands it to the page's console. customEvent and customData write whatever arrives, while
 * logEvent stays silent until collection is enabled, since collecting_ starts false. The
 * dependency check goes through the engine's delayed calls instead.
 */
#include "platform/web/console_analytics.h"

#include "engine/engine.h"
#include "platform/common/analytics_line.h"

#include <emscripten/emscripten.h>


namespace {

EM_JS(void, web_analytics_line, (const char* line), {
    console.info('analytics ' + UTF8ToString(line));
});

}  // namespace

namespace platform::web {

void ConsoleAnalytics::write(const char* service, std::string_view name,
                             const engine::EventParameters& parameters) {
    web_analytics_line(analyticsLine(service, name, parameters).c_str());
}

void ConsoleAnalytics::customEvent(std::string_view name,
                                   const engine::EventParameters& parameters) {
    write("engine", name, parameters);
}

void ConsoleAnalytics::customData(std::string_view name,
                                  const engine::EventParameters& parameters) {
    write("services", name, parameters);
}

// The callback is moved into the delayed call and runs after this method has returned; the engine
// must already exist here.
void ConsoleAnalytics::checkAndFixDependencies(
    std::function<void(engine::DependencyStatus)> done) {
    engine::Engine::current().delayedCall(
        0.f, true, [done = std::move(done)] { done(engine::DependencyStatus::Available); });
}

void ConsoleAnalytics::logEvent(std::string_view name) {
    if (collecting_) write("app", name, {});
}

}  // namespace platform::web
