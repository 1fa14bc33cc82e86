#pragma once
// A video advertisement SDK: initialised with the game's identifier, it loads ads by itself
// and shows them by placement (a default placement, or one by name). Listeners hear when a
// placement is ready, starts, fails and finishes; notifications arrive on the main thread.

#include "engine/fields.h"

#include <string>
#include <string_view>

namespace engine {

/// How a shown video ended.
enum class AdResult { Failed, Skipped, Finished };
ENGINE_ENUM_NAMES(AdResult, "Failed", "Skipped", "Finished")

class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    virtual void onAdReady(std::string_view /*placementId*/) {}
    virtual void onAdStart(std::string_view /*placementId*/) {}
    virtual void onAdError(std::string_view /*message*/) {}
    virtual void onAdFinish(std::string_view placementId, AdResult result) = 0;
};

class VideoAdSdk {
public:
    virtual ~VideoAdSdk() = default;
    /// The listener must be removed before it goes.
    virtual void addListener(VideoAdListener* listener) = 0;
    virtual void removeListener(VideoAdListener* listener) = 0;
    virtual void initialize(const std::string& gameId) = 0;
    /// Whether the default placement can be shown now.
    virtual bool isReady() = 0;
    virtual bool isReady(std::string_view placementId) = 0;
    /// Shows the default placement; the end is told through the listeners.
    virtual void show() = 0;
    virtual void show(std::string_view placementId) = 0;
    /// Whether no ad will ever be ready (ads switched off, or a build without them), as
    /// against one that is still loading.
    virtual bool switchedOff() { return false; }
};

/// The SDK of a build without ads: never ready, shows nothing.
VideoAdSdk& noVideoAds();

}  // namespace engine
