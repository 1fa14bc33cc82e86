#pragma once
// Advertisement placement. The manager lives on a scene object that survives loads; the
// facade `Ads` is the singleton the screens reach it through.

#include "core/singleton.h"

class AdManager : public engine::Component {
public:
    static inline AdManager* Instance = nullptr;

    /// Forwards to the store review component on the same object, when there is one.
    void RequestForReview();
    void LoadInterstitialAd();
    void LoadRewardedVideoAd();

protected:
    void onCreate() override;
    void onDestroy() override;
};

class Ads : public Singleton<Ads> {
public:
    /// Makes sure the singleton exists.
    void Init() {}
};
