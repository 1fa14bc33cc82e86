#pragma once
// Advertisement placement. The manager lives on a scene object that survives loads, next to
// the configuration downloader and the store prompts; it holds the ad networks in priority
// order, rotates which one is tried first and counts interstitial opportunities against the
// remote frequency. The facade `Ads` (services/ads.h) is the singleton the screens reach it
// through.
//
// No failure of a network or of the analytics reaches the caller: every entry point is
// guarded and logs or drops what went wrong.

#include "base/singleton.h"
#include "engine/event.h"
#include "services/ad_file_downloader.h"
#include "services/ads_caller.h"

#include "engine/fields.h"

#include <functional>
#include <string>
#include <vector>

/// Whether a rewarded video can be shown now, and if not, why: every network is switched off
/// (or there is none), or a video may still load.
enum class RewardedVideoState { Ready, Loading, Off };
ENGINE_ENUM_NAMES(RewardedVideoState, "Ready", "Loading", "Off")

class AdManager : public engine::Component {
public:
    static inline AdManager* Instance = nullptr;
    /// Raised when the connectivity probe's answer changes: true when the connection comes
    /// back, false when it is lost.
    static inline engine::Event<bool> InternetConectivity;

    /// The video ad SDK's game identifiers, from the "adGameIdIos" and "adGameIdAndroid"
    /// settings.
    std::string gameId_ios;
    std::string gameId_Android;
    const std::string& gameId() const { return gameId_Android; }

    bool isInternetWorking = false;
    std::vector<engine::Ref<Tamsel::AdsCaller>> adsCallerList;
    engine::Ref<Tamsel::AdFileDownloader> fd;
    int adsNetworkPriority = 0;
    int BannerAdNetWorkIndex = 0;
    /// Interstitial opportunities counted since the last interstitial shown.
    int fCount = 0;
    /// Interstitials shown through the counted path since the app started.
    int adsCount = 0;

    /// Counted interstitial opportunity: one interstitial every `fd->Frequency()`.
    void ShowInterstitialAd();
    /// Interstitial without counting; `isMust` is not used.
    void ShowInterstitialAd(bool isMust);
    /// Shows a rewarded video on the first ready network; `callback(true)` when the reward
    /// is earned. Nothing happens (the callback is never called) when no network is ready,
    /// and a skipped or failed video calls nothing.
    void ShowRewardedVideoAd(std::function<void(bool)> callback);
    /// Whether any network could show an interstitial, or a rewarded video, now.
    bool isInterstitialReady();
    bool isRewardedVideoReady();
    RewardedVideoState rewardedVideoState();

    void LoadInterstitialAd();
    void LoadRewardedVideoAd();
    /// Forwards to the store review component on the same object, when there is one.
    void RequestForReview();

    void ShowBannerAdTop();
    void ShowBannerAdBottom();
    void DestroyBanner();
    /// Size of the banner network's banner; (0, 0) when it cannot tell.
    engine::Vec2 GetBannerPixels();

    /// An analytics event with surrounding blanks removed, to the services analytics and,
    /// once it is ready, to the app analytics SDK.
    void LogEvent(const std::string& event_log);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    int frequency();
    int networkCount() const { return static_cast<int>(adsCallerList.size()); }
    int next(int index) const;
    /// The network at `index`; throws when it is missing.
    Tamsel::AdsCaller& network(int index) const;
    bool TryShowInterstitial();
    engine::Routine CheckConnectivity();
};
