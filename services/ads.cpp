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

// No ad network is wired in yet: nothing is ever ready, so nothing is shown or preloaded.
void AdManager::RequestForReview() {}
void AdManager::LoadInterstitialAd() {}
void AdManager::LoadRewardedVideoAd() {}
void AdManager::ShowInterstitialAd() {}
void AdManager::ShowInterstitialAd(bool) {}
void AdManager::ShowRewardedVideoAd(std::function<void(bool)>) {}
bool AdManager::IsRewardedVideoReady() const { return false; }

void Ads::ShowRewardedAd(std::function<void(bool)> callback, const std::string&) {
    if (AdManager::Instance) AdManager::Instance->ShowRewardedVideoAd(std::move(callback));
}
void Ads::ShowInterstitial(const std::string&) {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitialAd();
}
void Ads::ShowInterstitial(bool) {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitialAd(false);
}
