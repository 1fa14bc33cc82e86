#pragma once
// The three analytics services the game reports to: the engine's custom events, the engine
// services' custom data events, and an app analytics SDK that is usable only after its
// asynchronous dependency check succeeded.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using EventParameters = std::map<std::string, std::string>;

class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;
    virtual void customEvent(std::string_view name, const EventParameters& parameters) = 0;
};

class ServicesAnalytics {
public:
    virtual ~ServicesAnalytics() = default;
    virtual void customData(std::string_view name, const EventParameters& parameters) = 0;
};

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* toString(DependencyStatus status);

class AppAnalytics {
public:
    virtual ~AppAnalytics() = default;
    /// Checks (and where possible fixes) the SDK's dependencies; the answer arrives later,
    /// on the main thread.
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(std::string_view name) = 0;
};

}  // namespace engine
