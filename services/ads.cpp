/*
 * Passes each request to the live ad manager; with none, the request is dropped and a reward
 * callback is never called.
 */
#include "services/ads.h"

ENGINE_REGISTER_COMPONENT(Ads, "Ads");

void Ads::ShowRewardedAd(std::function<void(bool)> callback, const std::string&) {
    if (AdManager::Instance) AdManager::Instance->ShowRewardedVideoAd(std::move(callback));
}
void Ads::ShowInterstitial(const std::string&) {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitialAd();
}
// Null becomes an empty string, since std::string cannot be built from null.
void Ads::ShowInterstitial(const char* placement) {
    ShowInterstitial(std::string(placement ? placement : ""));
}
void Ads::ShowInterstitial(bool) {
    if (AdManager::Instance) AdManager::Instance->ShowInterstitialAd(false);
}
