#pragma once
// Advertisement placement. The manager lives on a scene object that survives loads; the
// facade `Ads` is the singleton the screens reach it through.

#include "core/singleton.h"

#include <functional>
#include <string>

class AdManager : public engine::Component {
public:
    static inline AdManager* Instance = nullptr;

    /// Forwards to the store review component on the same object, when there is one.
    void RequestForReview();
    void LoadInterstitialAd();
    void LoadRewardedVideoAd();
    /// Counted interstitial opportunity.
    void ShowInterstitialAd();
    /// Interstitial without counting; `isMust` is not used.
    void ShowInterstitialAd(bool isMust);
    /// Shows a rewarded video on the first ready network; `callback(true)` when the reward
    /// is earned. Nothing happens (the callback is not called) when no network is ready.
    void ShowRewardedVideoAd(std::function<void(bool)> callback);
    bool IsRewardedVideoReady() const;

protected:
    void onCreate() override;
    void onDestroy() override;
};

class Ads : public Singleton<Ads> {
public:
    /// Makes sure the singleton exists.
    void Init() {}
    void ShowRewardedAd(std::function<void(bool)> callback, const std::string& placementName);
    void ShowInterstitial(const std::string& placement);
    void ShowInterstitial(bool isMust);
};
