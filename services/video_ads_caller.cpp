/*
 * Passes the game's ad requests to the engine's video ad SDK and turns its finish event into a
 * reward. ShowRV stores the callback, and onAdFinish later takes it out and runs it.
 */
#include "services/video_ads_caller.h"

#include "engine/guard.h"
#include "services/ads.h"

ENGINE_REGISTER_COMPONENT(Tamsel::VideoAdsCaller, "VideoAdsCaller");

namespace Tamsel {

namespace {
engine::VideoAdSdk& sdk() {
    return engine::Engine::current().videoAds();
}
}  // namespace

void VideoAdsCaller::onStart() {
    rewardedPlacementName = "Rewarded_Android";
    // Pairs with onDestroy, where listening_ limits removal to an object that was added here.
    sdk().addListener(this);
    listening_ = true;
    sdk().initialize(AdManager::Instance ? AdManager::Instance->gameId() : std::string());
}

void VideoAdsCaller::onDestroy() {
    if (listening_) sdk().removeListener(this);
    listening_ = false;
}

bool VideoAdsCaller::IsInterstitialReady() {
    return sdk().isReady();
}

bool VideoAdsCaller::IsRVReady() {
    return sdk().isReady(rewardedPlacementName);
}

bool VideoAdsCaller::IsSwitchedOff() {
    return sdk().switchedOff();
}

void VideoAdsCaller::ShowInterstitial() {
    if (sdk().isReady()) sdk().show();
}

// With no rewarded video ready, the callback is dropped uncalled. Otherwise it is stored before
// show, so a finish reported during that call finds it.
void VideoAdsCaller::ShowRV(std::function<void(bool)> callback, const std::string&) {
    if (!IsRVReady()) return;
    RewardedComplet = std::move(callback);
    sdk().show(rewardedPlacementName);
}

void VideoAdsCaller::onAdFinish(std::string_view placementId, engine::AdResult result) {
    if (result != engine::AdResult::Finished || placementId != rewardedPlacementName) return;
    // Taken out before the call: the reward may start the next rewarded video at once.
    auto reward = std::move(RewardedComplet);
    // A moved-from std::function has an unspecified value; clearing it keeps a second finish from
    // paying again.
    RewardedComplet = nullptr;
    if (reward) engine::guarded("Rewarded video reward", [&] { reward(true); });
}

}  // namespace Tamsel
