#pragma once
// The game's analytics facade: every event goes to the engine's analytics and, once its
// dependency check has succeeded, to the app analytics SDK.

#include "base/singleton.h"

#include <string>

enum class GAAdAction : int32_t {
    Undefined,
    Clicked,
    Show,
    FailedShow,
    RewardReceived,
    Request,
    Loaded
};
ENGINE_ENUM_NAMES(GAAdAction, "Undefined", "Clicked", "Show", "FailedShow", "RewardReceived",
                  "Request", "Loaded")

enum class GAAdType : int32_t {
    Undefined,
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner
};
ENGINE_ENUM_NAMES(GAAdType, "Undefined", "Video", "RewardedVideo", "Playable", "Interstitial",
                  "OfferWall", "Banner")

class Analytics : public Singleton<Analytics> {
public:
    void Init();
    void RequestConversion();
    /// Sends `name` as is to the engine's analytics, and trimmed to the app SDK when ready.
    void LogEvent(const std::string& name);
    /// One parameter, to the engine's analytics only.
    void LogEvent(const std::string& name, const std::string& param, const std::string& value);

    void LevelStart();
    void LevelComplete();
    void LevelFail();
    void LevelRevive();
    void LevelTimeout();
    void AdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                 const std::string& adPlacement);

private:
    engine::Routine ConversionRequest();
    void LevelEvent(const char* pattern);
};

/// Initialises the app analytics SDK when it starts: asks it to check its dependencies and
/// enables it once they are available.
class AnalyticsSignInHandler : public engine::Component {
public:
    static inline bool isInitialize = false;
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

protected:
    void onStart() override;
};

/// Surrounding blanks removed.
std::string Trim(const std::string& s);
