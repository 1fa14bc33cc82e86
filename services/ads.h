#pragma once
// The facade the screens show advertisements through: a singleton that hands each request to
// the ad manager of the running app, and does nothing while there is none.

#include "base/singleton.h"
#include "services/ad_manager.h"

#include <functional>
#include <string>

class Ads : public Singleton<Ads> {
public:
    /// Makes sure the singleton exists.
    void Init() {}
    /// `placementName` is not used.
    void ShowRewardedAd(std::function<void(bool)> callback, const std::string& placementName);
    /// Counted interstitial; `placement` is not used.
    void ShowInterstitial(const std::string& placement);
    /// A placement written as a literal is a placement, not the flag of the overload below.
    void ShowInterstitial(const char* placement);
    /// Interstitial without counting.
    void ShowInterstitial(bool isMust);
};
