#include "services/ads.h"

ENGINE_REGISTER_COMPONENT(AdManager, "AdManager");
ENGINE_REGISTER_COMPONENT(Ads, "Ads");

void AdManager::onCreate() {
    Instance = this;
    engine::world().surviveLoads(&gameObject());
}

void AdManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// No ad network is wired in yet: there is nothing to ask for a review or to preload.
void AdManager::RequestForReview() {}
void AdManager::LoadInterstitialAd() {}
void AdManager::LoadRewardedVideoAd() {}
