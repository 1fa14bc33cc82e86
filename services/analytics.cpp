/*
 * Builds event names and sends them to the engine's analytics and, once allowed, to the app
 * analytics SDK. The level and ad helpers only compose a name and end in LogEvent(name).
 * AnalyticsSignInHandler opens the second route: its dependency check sets isInitialize, which
 * AdManager::LogEvent reads as well. Events logged before that reach the engine's analytics only
 * and are not kept for later.
 */
#include "services/analytics.h"

#include "engine/guard.h"
#include "meta/profile.h"

ENGINE_REGISTER_COMPONENT(Analytics, "Analytics");
ENGINE_REGISTER_COMPONENT(AnalyticsSignInHandler, "AnalyticsSignInHandler");

std::string Trim(const std::string& s) {
    const char* blanks = " \t\n\r\f\v";
    size_t b = s.find_first_not_of(blanks);
    // Empty or all-blank text ends here; substr would throw if given npos as its start. Otherwise
    // "  ab " gives b = 2 and e = 3, so two characters are kept.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

engine::Routine Analytics::ConversionRequest() {
    co_await engine::nextFrame();
}

void Analytics::Init() {
    startRoutine(ConversionRequest());
}

void Analytics::RequestConversion() {
    startRoutine(ConversionRequest());
}

void Analytics::LogEvent(const std::string& name) {
    engine::Engine::current().engineAnalytics().customEvent(name, {});
    if (!AnalyticsSignInHandler::isInitialize) return;
    engine::guarded("App analytics",
                    [&] { engine::Engine::current().appAnalytics().logEvent(Trim(name)); });
}

void Analytics::LogEvent(const std::string& name, const std::string& param,
                         const std::string& value) {
    engine::Engine::current().engineAnalytics().customEvent(name, {{param, value}});
}

void Analytics::LevelEvent(const char* pattern) {
    // The pattern is known only at run time, hence fmt::runtime, and a malformed one would throw
    // here instead of failing to compile. At level 7, "level_{0}_win" becomes "level_7_win".
    LogEvent(fmt::format(fmt::runtime(pattern), Profile::Instance()->data.level));
}

void Analytics::LevelStart() {
    LevelEvent("level_{0}_start");
}
void Analytics::LevelComplete() {
    LevelEvent("level_{0}_win");
}
void Analytics::LevelFail() {
    LevelEvent("level_{0}_lose");
}
void Analytics::LevelRevive() {
    LevelEvent("level_{0}_revive");
}
void Analytics::LevelTimeout() {
    LevelEvent("level_{0}_timeout");
}

void Analytics::AdEvent(GAAdAction adAction, GAAdType adType, const std::string&,
                        const std::string&) {
    // Show with Interstitial gives "Show_Interstitial"; the SDK name and the placement are not
    // part of the event.
    LogEvent(engine::enumName(adAction) + "_" + engine::enumName(adType));
}

void AnalyticsSignInHandler::onStart() {
    isInitialize = false;
    // The flag belongs to this life of the app.
    engine::Engine::current().addTeardownHook([] { isInitialize = false; });
    // The answer can come after this component is gone, so the status is written only through a
    // live reference. The flag is static and is set either way.
    engine::Ref<AnalyticsSignInHandler> self(this);
    engine::Engine::current().appAnalytics().checkAndFixDependencies(
        [self](engine::DependencyStatus status) {
            if (self) self->dependencyStatus = status;
            if (status == engine::DependencyStatus::Available) {
                // Collection is switched on before the flag, so events let through by the flag
                // find it enabled.
                engine::Engine::current().appAnalytics().setCollectionEnabled(true);
                isInitialize = true;
            } else {
                engine::log::error("Could not resolve all analytics dependencies: {}",
                                   engine::toString(status));
            }
        });
}
