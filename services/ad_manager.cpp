/*
 * Shares interstitials, rewarded videos and banners out over a list of ad networks, and watches
 * whether the internet answers. Show requests search the list from adsNetworkPriority, wrapping
 * around, and a successful one moves that index forward by one; banners stay with
 * BannerAdNetWorkIndex. The AdFileDownloader on the same game object supplies the frequency, where
 * 0 turns interstitials and banners off, and presets fCount when a configuration arrives. Calls to
 * the networks run inside engine::attempt or engine::guarded, because network() throws on a bad
 * index or an empty entry.
 */
#include "services/ad_manager.h"

#include "engine/guard.h"
#include "services/analytics.h"
#include "services/app_update_call.h"

ENGINE_REGISTER_COMPONENT(AdManager, "AdManager");

namespace {
// The probe only needs to know that a page arrived; a large page is still an answer.
constexpr size_t kMaxProbeBytes = 2 * 1024 * 1024;

void showFailed(std::string_view what) {
    engine::log::warn("ShowInterstial _{}", what);
}
void rewardedReadinessFailed(std::string_view what) {
    engine::log::warn("Rewarded video readiness: {}", what);
}
}  // namespace

void AdManager::visitFields(engine::FieldVisitor& v) {
    v.field("adsCallerList", adsCallerList);
    v.field("adsNetworkPriority", adsNetworkPriority);
    v.field("BannerAdNetWorkIndex", BannerAdNetWorkIndex);
}

void AdManager::onCreate() {
    // The newest manager takes over Instance, through which AdFileDownloader reaches fCount.
    Instance = this;
    const engine::AppInfo& app = engine::Engine::current().app();
    gameId_ios = app.setting("adGameIdIos");
    gameId_Android = app.setting("adGameIdAndroid");
    fd = gameObject().getComponent<Tamsel::AdFileDownloader>();
    engine::guarded("Ad manager", [&] { engine::world().surviveLoads(&gameObject()); });
}

void AdManager::onStart() {
    startRoutine(CheckConnectivity());
}

void AdManager::onDestroy() {
    // An older manager destroyed after a newer one was created must not clear the newer one's
    // pointer.
    if (Instance == this) Instance = nullptr;
}

int AdManager::frequency() {
    return fd ? fd->Frequency() : 0;
}

// Wraps around: with 3 networks, 2 is followed by 0. An empty list gives 0, since a remainder by
// zero is undefined.
int AdManager::next(int index) const {
    int n = networkCount();
    return n > 0 ? (index + 1) % n : 0;
}

Tamsel::AdsCaller& AdManager::network(int index) const {
    if (index < 0 || index >= networkCount())
        throw std::out_of_range(fmt::format("there is no ad network {}", index));
    Tamsel::AdsCaller* caller = adsCallerList[size_t(index)].get();
    if (!caller) throw std::runtime_error(fmt::format("ad network {} is missing", index));
    return *caller;
}

bool AdManager::TryShowInterstitial() {
    // Asking for the frequency can also start the configuration download when none has been read
    // yet.
    if (frequency() == 0) return false;
    bool shown = false;
    engine::attempt(
        [&] {
            int p = adsNetworkPriority;
            // Each network is asked at most once, beginning at the priority: with 3 networks and
            // priority 1 the order is 1, 2, 0.
            for (int step = 0; step < networkCount() && !shown; ++step) {
                Tamsel::AdsCaller& caller = network(p);
                if (caller.IsInterstitialReady()) {
                    caller.ShowInterstitial();
                    // Set only after the call has returned, so a network that throws counts as not
                    // shown and the caller keeps its count.
                    shown = true;
                }
                p = next(p);
            }
        },
        showFailed);
    return shown;
}

// Counts one opportunity and tries to show once fCount reaches the frequency. With frequency 3 and
// fCount 0, two calls only count and the third tries.
void AdManager::ShowInterstitialAd() {
    int f = frequency();
    if (f == 0) return;
    fCount += 1;
    if (fCount < f) return;
    if (TryShowInterstitial()) {
        fCount = 0;
        adsCount += 1;
        adsNetworkPriority = next(adsNetworkPriority);
    } else {
        // The count stays where it is, so the next opportunity tries again.
        LogEvent(std::string("Ad_Miss_") + "False");
    }
}

// Works outside the count: fCount and adsCount are neither read nor changed. A frequency of 0
// still blocks the ad, but here that is logged as a miss, while the counted overload returns
// without an event.
void AdManager::ShowInterstitialAd(bool) {
    if (TryShowInterstitial())
        adsNetworkPriority = next(adsNetworkPriority);
    else
        LogEvent(std::string("Ad_Miss_Must_") + "False");
}

// The frequency plays no part here, so rewarded videos can show before any configuration has been
// read.
void AdManager::ShowRewardedVideoAd(std::function<void(bool)> callback) {
    engine::attempt(
        [&] {
            int p = adsNetworkPriority;
            for (int step = 0; step < networkCount(); ++step) {
                Tamsel::AdsCaller& caller = network(p);
                if (caller.IsRVReady()) {
                    // The callback is moved away here, so the loop must not go on to another
                    // network afterwards; the return below ensures that.
                    caller.ShowRV(std::move(callback), "");
                    // From the old priority, not from the network that showed.
                    adsNetworkPriority = next(adsNetworkPriority);
                    return;
                }
                p = next(p);
            }
        },
        showFailed);
}

// Searches from the start of the list, since any ready network will do. The frequency is not
// consulted, so a true answer does not promise that TryShowInterstitial shows something.
bool AdManager::isInterstitialReady() {
    bool ready = false;
    engine::attempt(
        [&] {
            for (int i = 0; i < networkCount() && !ready; ++i) ready = network(i).IsInterstitialReady();
        },
        [](std::string_view what) { engine::log::warn("Interstitial readiness: {}", what); });
    return ready;
}

bool AdManager::isRewardedVideoReady() {
    bool ready = false;
    engine::attempt(
        [&] {
            for (int i = 0; i < networkCount() && !ready; ++i) ready = network(i).IsRVReady();
        },
        rewardedReadinessFailed);
    return ready;
}

RewardedVideoState AdManager::rewardedVideoState() {
    if (isRewardedVideoReady()) return RewardedVideoState::Ready;
    // A network that cannot say counts as one still loading.
    bool loading = true;
    engine::attempt(
        [&] {
            loading = false;
            for (int i = 0; i < networkCount() && !loading; ++i)
                loading = !network(i).IsSwitchedOff();
        },
        rewardedReadinessFailed);
    return loading ? RewardedVideoState::Loading : RewardedVideoState::Off;
}

void AdManager::LoadInterstitialAd() {
    engine::guarded("Interstitial load", [&] {
        // Nothing is loaded while interstitials are off; rewarded videos load regardless of the
        // frequency.
        if (frequency() == 0) return;
        for (int i = 0; i < networkCount(); ++i) network(i).LoadInterstitial();
    });
}

void AdManager::LoadRewardedVideoAd() {
    engine::guarded("Rewarded video load", [&] {
        for (int i = 0; i < networkCount(); ++i) network(i).LoadRV();
    });
}

void AdManager::RequestForReview() {
    engine::guarded("Review request", [&] {
        if (AppUpdateCall* review = gameObject().getComponent<AppUpdateCall>())
            review->RequestForReview();
    });
}

void AdManager::ShowBannerAdTop() {
    engine::guarded("Top banner", [&] {
        // Looked up before the frequency is checked because both branches need it: at 0 the
        // network is told to remove its banner.
        Tamsel::AdsCaller& banner = network(BannerAdNetWorkIndex);
        if (frequency() != 0)
            banner.LoadAndShowBannerTop();
        else
            banner.DestroyBanner();
    });
}

void AdManager::ShowBannerAdBottom() {
    engine::guarded("Bottom banner", [&] {
        Tamsel::AdsCaller& banner = network(BannerAdNetWorkIndex);
        if (frequency() != 0)
            banner.LoadAndShowBannerBottom();
        else
            banner.DestroyBanner();
    });
}

void AdManager::DestroyBanner() {
    engine::guarded("Banner removal", [&] { network(BannerAdNetWorkIndex).DestroyBanner(); });
}

engine::Vec2 AdManager::GetBannerPixels() {
    // Stays at zero size when the lookup or the network throws.
    engine::Vec2 pixels{0.f, 0.f};
    engine::guarded("Banner size",
                    [&] { pixels = network(BannerAdNetWorkIndex).getBannerPixels(); });
    return pixels;
}

void AdManager::LogEvent(const std::string& event_log) {
    // Reporting never stops the game.
    engine::quietly([&] {
        std::string name = Trim(event_log);
        engine::Engine::current().servicesAnalytics().customData(name, {});
        // The app's analytics receives events only once this flag is set; the services' analytics
        // is sent them regardless.
        if (AnalyticsSignInHandler::isInitialize)
            engine::Engine::current().appAnalytics().logEvent(name);
    });
}

engine::Routine AdManager::CheckConnectivity() {
    co_await engine::nextFrame();
    engine::guarded("Store prompts", [&] {
        // RequestForReview looks this component up on the same object, so one is added only if the
        // object has none.
        if (!gameObject().getComponent<AppUpdateCall>()) gameObject().addComponent<AppUpdateCall>();
    });
    const std::string url = engine::Engine::current().app().setting("connectivityProbeUrl");
    // The next probe starts a second after the previous answer, not on a fixed beat, so probes
    // from this loop do not overlap.
    for (;;) {
        std::shared_ptr<engine::HttpRequest> probe =
            engine::Engine::current().http().get(url, kMaxProbeBytes);
        co_await engine::waitFor(*probe);
        const bool working = probe->value().ok();
        // Listeners hear of changes only. They run before the field is updated, so during the call
        // isInternetWorking still holds the previous state.
        if (working != isInternetWorking)
            engine::guarded("Connectivity listener", [&] { InternetConectivity.raise(working); });
        isInternetWorking = working;
        // Lets go of the answer, which may be as large as kMaxProbeBytes, instead of holding it
        // through the wait.
        probe.reset();
        co_await engine::waitSeconds(1.f);
    }
}
