#pragma once
// The video ad SDK of headless runs. Nothing is ready unless a test says so, so shipped
// headless runs never show an ad. A shown ad ends, a frame later, the way the test scripted
// (finished by default), or stays open until the test ends it.
//
//   platform.videoAds.setReady("Rewarded_Android", true);
//   platform.videoAds.answer = engine::AdResult::Skipped;
//   Ads::Instance()->ShowRewardedAd(reward, "x");   // reward is not called
//   step();

#include "engine/video_ads.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::headless {

class ScriptedVideoAds final : public engine::VideoAdSdk {
public:
    /// The id the SDK gives its default placement in its notifications.
    static constexpr std::string_view kDefaultPlacement = "video";

    void addListener(engine::VideoAdListener* listener) override;
    void removeListener(engine::VideoAdListener* listener) override;
    void initialize(const std::string& gameId) override;
    bool isReady() override { return isReady(kDefaultPlacement); }
    bool isReady(std::string_view placementId) override;
    void show() override { show(kDefaultPlacement); }
    void show(std::string_view placementId) override;

    /// Whether `placementId` can be shown once the SDK is initialised.
    void setReady(std::string_view placementId, bool ready);
    /// How the next ads end; none keeps each one open until `finish`.
    std::optional<engine::AdResult> answer = engine::AdResult::Finished;
    /// Ends the ad being shown now with `result`.
    void finish(engine::AdResult result);
    bool showing() const { return showing_.has_value(); }

    /// Game ids the SDK was initialised with, in order.
    std::vector<std::string> initializedWith;
    /// Placements shown, in order.
    std::vector<std::string> shown;

private:
    void notifyFinish(const std::string& placementId, engine::AdResult result);

    std::set<std::string, std::less<>> ready_;
    std::vector<engine::VideoAdListener*> listeners_;
    std::optional<std::string> showing_;
};

}  // namespace platform::headless
