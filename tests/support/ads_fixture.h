#pragma once
// An ad manager built in code with networks whose readiness a test sets, and a remote
// configuration scripted on the headless HTTP.

#include "services/ads.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

/// An ad network that records what it was asked to do.
class TestNetwork : public Tamsel::AdsCaller {
public:
    bool interstitialReady = false;
    bool rvReady = false;
    /// Asking this network anything fails.
    bool broken = false;
    engine::Vec2 bannerPixels{320.f, 50.f};
    std::vector<std::string> calls;

    bool IsInterstitialReady() override { return ask(interstitialReady); }
    engine::Vec2 getBannerPixels() override {
        ask(true);
        return bannerPixels;
    }
    bool IsRVReady() override { return ask(rvReady); }
    void LoadInterstitial() override { record("LoadInterstitial"); }
    void ShowInterstitial() override { record("ShowInterstitial"); }
    void LoadRV() override { record("LoadRV"); }
    void ShowRV(std::function<void(bool)> callback, const std::string& placementName) override {
        record("ShowRV:" + placementName);
        RewardedComplet = std::move(callback);
    }
    void LoadAndShowBannerTop() override { record("BannerTop"); }
    void LoadAndShowBannerBottom() override { record("BannerBottom"); }
    void DestroyBanner() override { record("DestroyBanner"); }

    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

private:
    bool ask(bool answer) {
        if (broken) throw std::runtime_error("network broke");
        return answer;
    }
    void record(std::string call) {
        if (broken) throw std::runtime_error("network broke");
        calls.push_back(std::move(call));
    }
};

class AdsTest : public EngineTest {
protected:
    static constexpr const char* kConfigUrl = "http://config.test/ads.json";

    void SetUp() override {
        EngineTest::SetUp();
        engine->app().setSetting("adConfigUrl", kConfigUrl);
    }

    /// The manager's object with `networks` test networks, in list order.
    AdManager* build(int networks) {
        engine::GameObject* o = make("AdManager");
        o->addComponent<Tamsel::AdFileDownloader>();
        manager = o->addComponent<AdManager>();
        for (int i = 0; i < networks; ++i) {
            auto* n = make("Network" + std::to_string(i), o)->addComponent<TestNetwork>();
            nets.push_back(n);
            manager->adsCallerList.push_back(n);
        }
        step(2);  // started: the downloader asked for the configuration
        return manager;
    }

    /// Serves `json` as the configuration and lets the manager read it.
    void configure(const std::string& json) {
        platform.http.answer(kConfigUrl, json);
        manager->fd->Frequency();  // asks again: the first download found no network
        step(2);
    }

    std::vector<std::string> servicesEvents() {
        return platform.analytics.names(platform::headless::RecordedEvent::Service::Services);
    }

    AdManager* manager = nullptr;
    std::vector<TestNetwork*> nets;
};

}  // namespace testing_support
