#pragma once
// The browser's analytics: every event of the three services is written to the page's
// console as one JSON line after "analytics ", in the desktop file's form, where the
// browser's own tools (and a player who looks) can read what was reported.

#include "engine/analytics.h"

namespace platform::web {

class ConsoleAnalytics final : public engine::EngineAnalytics,
                               public engine::ServicesAnalytics,
                               public engine::AppAnalytics {
public:
    void customEvent(std::string_view name, const engine::EventParameters& parameters) override;
    void customData(std::string_view name, const engine::EventParameters& parameters) override;
    /// The console needs nothing: the answer is "available", one frame later.
    void checkAndFixDependencies(std::function<void(engine::DependencyStatus)> done) override;
    void setCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void logEvent(std::string_view name) override;

private:
    void write(const char* service, std::string_view name,
               const engine::EventParameters& parameters);
    bool collecting_ = false;
};

}  // namespace platform::web
