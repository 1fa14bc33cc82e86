#pragma once
// One ad network, as the ad manager sees it. Networks are interchangeable components; the
// manager holds them in priority order.

#include "engine/engine.h"

#include <functional>
#include <string>

namespace Tamsel {

class AdsCaller : public engine::Component {
public:
    /// The reward callback of the rewarded video being shown.
    std::function<void(bool)> RewardedComplet;

    virtual bool IsInterstitialReady() = 0;
    virtual engine::Vec2 getBannerPixels() = 0;
    virtual bool IsRVReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRV() = 0;
    /// Shows a rewarded video; `callback(true)` once the player has earned the reward.
    virtual void ShowRV(std::function<void(bool)> callback, const std::string& placementName) = 0;
    virtual void LoadAndShowBannerTop() = 0;
    virtual void LoadAndShowBannerBottom() = 0;
    virtual void DestroyBanner() = 0;
    /// Whether this network will never have an ad (switched off), as against one still
    /// loading; a screen says which.
    virtual bool IsSwitchedOff() { return false; }
};

}  // namespace Tamsel
