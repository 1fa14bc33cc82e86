#pragma once
// The game's ad network: interstitials on the video ad SDK's default placement and
// rewarded videos on its rewarded placement. The SDK loads by itself and shows no banners.

#include "services/ads_caller.h"

#include <string>

namespace Tamsel {

class VideoAdsCaller : public AdsCaller, public engine::VideoAdListener {
public:
    std::string rewardedPlacementName = "Rewarded_Android";

    bool IsInterstitialReady() override;
    engine::Vec2 getBannerPixels() override { return {0.f, 0.f}; }
    bool IsRVReady() override;
    void LoadInterstitial() override {}
    void ShowInterstitial() override;
    void LoadRV() override {}
    void ShowRV(std::function<void(bool)> callback, const std::string& placementName) override;
    void LoadAndShowBannerTop() override {}
    void LoadAndShowBannerBottom() override {}
    void DestroyBanner() override {}
    bool IsSwitchedOff() override;

    /// Pays the reward when the rewarded placement finished; anything else pays nothing.
    void onAdFinish(std::string_view placementId, engine::AdResult result) override;

protected:
    void onStart() override;
    void onDestroy() override;

private:
    bool listening_ = false;
};

}  // namespace Tamsel
