/*
 * Tests how the ad manager decides whether an ad is shown and by which network. Each test sets the
 * readiness of recording fake networks, calls the Ads facade or the manager, then checks the
 * fakes' calls, the manager's counters and the analytics events. Interstitials asked for with a
 * string are counted against the configured frequency; those asked for with true, and rewarded
 * videos, are not. Shows on these paths rotate the networks through a priority index, and a
 * failing network must not disturb the caller.
 */
#include "services/ads.h"
#include "services/analytics.h"
#include "support/ads_fixture.h"

namespace {

using testing_support::AdsTest;
using Names = std::vector<std::string>;

// --- Counted interstitials ------------------------------------------------------------

struct Opportunity {
    bool ready;  // the network is ready at this opportunity
    // False beside a ready network means that the count is not due yet or that ads are off.
    bool shows;
};

struct CountedCase {
    const char* name;
    std::string config;
    std::vector<Opportunity> opportunities;
    int misses = 0;  // due, but no network could show

    friend void PrintTo(const CountedCase& c, std::ostream* os) { *os << c.name; }
};

class CountedInterstitials : public AdsTest, public ::testing::WithParamInterface<CountedCase> {};

TEST_P(CountedInterstitials, ShowAtTheFrequencyOfTheFile) {
    const CountedCase& c = GetParam();
    build(1);
    configure(c.config);
    int shown = 0;
    for (size_t i = 0; i < c.opportunities.size(); ++i) {
        nets[0]->interstitialReady = c.opportunities[i].ready;
        int before = nets[0]->count("ShowInterstitial");
        Ads::Instance()->ShowInterstitial("Result");
        // The fake's count is cumulative, so only the difference tells what this one call did.
        bool showed = nets[0]->count("ShowInterstitial") > before;
        EXPECT_EQ(showed, c.opportunities[i].shows) << "opportunity " << i + 1;
        shown += showed;
    }
    EXPECT_EQ(manager->adsCount, shown);
    // Other events are passed over. An opportunity that is merely not due must not be reported as
    // a miss, so the expected number covers due attempts alone.
    Names misses;
    for (auto& name : servicesEvents())
        if (name == "Ad_Miss_False") misses.push_back(name);
    EXPECT_EQ(static_cast<int>(misses.size()), c.misses);
}

// With frequency 3, opportunity 1 shows, 2 and 3 are only counted, and 4 and 7 show. In the miss
// case opportunity 4 is due with nothing ready, so 5 shows without waiting for three more, and 6
// is again too early.
INSTANTIATE_TEST_SUITE_P(
    Frequency, CountedInterstitials,
    ::testing::Values(
        // The counter starts at the frequency: the first opportunity shows at once.
        CountedCase{"EveryThirdAfterTheFirst",
                    R"({"frequency": 3})",
                    {{true, true},
                     {true, false},
                     {true, false},
                     {true, true},
                     {true, false},
                     {true, false},
                     {true, true}}},
        // Due but nothing ready: a miss; the count stays and the next opportunity tries again.
        CountedCase{"AMissIsTriedAgainAtTheNextOpportunity",
                    R"({"frequency": 3})",
                    {{true, true},
                     {true, false},
                     {true, false},
                     {false, false},
                     {true, true},
                     {true, false}},
                    1},
        CountedCase{"FrequencyOneShowsEveryTime",
                    R"({"frequency": 1})",
                    {{true, true}, {true, true}, {true, true}}},
        CountedCase{"FrequencyZeroNeverShows",
                    R"({"frequency": 0})",
                    {{true, false}, {true, false}, {true, false}, {true, false}}},
        CountedCase{
            "NoConfigurationNeverShows", "not a configuration", {{true, false}, {true, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, FrequencyZeroLoadsNoInterstitialAndRemovesBanners) {
    build(1);
    configure(R"({"frequency": 0})");
    manager->LoadInterstitialAd();
    manager->LoadRewardedVideoAd();
    manager->ShowBannerAdTop();
    manager->ShowBannerAdBottom();
    // Frequency 0 turns off interstitials and banners but not rewarded videos: the interstitial
    // load leaves no call and each banner request becomes a removal. Comparing the whole list also
    // proves the order and that nothing else was called.
    EXPECT_EQ(nets[0]->calls, (Names{"LoadRV", "DestroyBanner", "DestroyBanner"}));
}

TEST_F(AdsTest, WithAFrequencyEveryNetworkLoadsAndTheBannerNetworkShows) {
    build(2);
    // Banners use this one chosen network instead of the rotation, so the first network sees only
    // the interstitial load.
    manager->BannerAdNetWorkIndex = 1;
    configure(R"({"frequency": 2})");
    manager->LoadInterstitialAd();
    manager->ShowBannerAdTop();
    manager->ShowBannerAdBottom();
    manager->DestroyBanner();
    EXPECT_EQ(nets[0]->calls, (Names{"LoadInterstitial"}));
    EXPECT_EQ(nets[1]->calls,
              (Names{"LoadInterstitial", "BannerTop", "BannerBottom", "DestroyBanner"}));
    EXPECT_EQ(manager->GetBannerPixels(), engine::Vec2(320.f, 50.f));
    // Index 5 is past the end of the two networks; the size must then be zero.
    manager->BannerAdNetWorkIndex = 5;
    EXPECT_EQ(manager->GetBannerPixels(), engine::Vec2(0.f, 0.f));
}

// --- Rotation over two networks ---------------------------------------------------------

struct RotationCase {
    const char* name;
    // Index of the network that is tried first.
    int priority;
    bool ready0, ready1;
    int shownBy;  // -1: none
    int priorityAfter;

    friend void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
};

// After a show the priority becomes the old priority plus one, modulo the two networks, whichever
// network showed. From 0 with only network 1 ready, network 1 shows and the priority becomes 1,
// not 0, so the same network is first in line next time. Without a show it stays as it was.
const auto kRotations =
    ::testing::Values(RotationCase{"FirstNotReadySecondShows", 0, false, true, 1, 1},
                      RotationCase{"BothReadyThePriorityShows", 0, true, true, 0, 1},
                      RotationCase{"WrapsAroundToTheFirst", 1, true, false, 0, 0},
                      RotationCase{"PriorityOneShowsItself", 1, true, true, 1, 0},
                      RotationCase{"NoneReadyLeavesThePriority", 1, false, false, -1, 1});

class UncountedRotation : public AdsTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(UncountedRotation, AdvancesFromTheOldPriority) {
    const RotationCase& c = GetParam();
    build(2);
    configure(R"({"frequency": 5})");
    manager->adsNetworkPriority = c.priority;
    nets[0]->interstitialReady = c.ready0;
    nets[1]->interstitialReady = c.ready1;
    Ads::Instance()->ShowInterstitial(true);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(nets[size_t(i)]->count("ShowInterstitial"), c.shownBy == i ? 1 : 0) << i;
    EXPECT_EQ(manager->adsNetworkPriority, c.priorityAfter);
    EXPECT_EQ(manager->adsCount, 0);  // only the counted path counts
    // A miss on this path has its own event name, apart from the counted path's Ad_Miss_False, and
    // a successful show records no event.
    EXPECT_EQ(servicesEvents(), c.shownBy < 0 ? Names{"Ad_Miss_Must_False"} : Names{});
}

INSTANTIATE_TEST_SUITE_P(Networks, UncountedRotation, kRotations,
                         [](const auto& info) { return std::string(info.param.name); });

class RewardedRotation : public AdsTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RewardedRotation, AdvancesFromTheOldPriority) {
    const RotationCase& c = GetParam();
    build(2);  // no configuration: rewarded videos do not depend on it
    manager->adsNetworkPriority = c.priority;
    nets[0]->rvReady = c.ready0;
    nets[1]->rvReady = c.ready1;
    // One ready network is enough, whatever the priority.
    EXPECT_EQ(manager->isRewardedVideoReady(), c.ready0 || c.ready1);
    bool rewarded = false;
    // The callback captures a local by reference and is run later through the fake network, so it
    // must be called before this test body ends.
    Ads::Instance()->ShowRewardedAd([&](bool earned) { rewarded = earned; }, "placement");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(nets[size_t(i)]->count("ShowRV:"), c.shownBy == i ? 1 : 0) << i;
    EXPECT_EQ(manager->adsNetworkPriority, c.priorityAfter);
    if (c.shownBy >= 0) {
        // The network got the callback: it pays when its video has been watched.
        nets[size_t(c.shownBy)]->RewardedComplet(true);
        EXPECT_TRUE(rewarded);
    }
    EXPECT_FALSE(rewarded && c.shownBy < 0);
    // Unlike an interstitial, a rewarded video that no network can show records no miss.
    EXPECT_TRUE(servicesEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Networks, RewardedRotation, kRotations,
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, CountedShowsRotateTheNetworks) {
    build(2);
    // Frequency 1 makes each of the four calls due, and the priority moves on after each show, so
    // the networks alternate and get two apiece.
    configure(R"({"frequency": 1})");
    nets[0]->interstitialReady = nets[1]->interstitialReady = true;
    for (int i = 0; i < 4; ++i) Ads::Instance()->ShowInterstitial(std::string("Result"));
    EXPECT_EQ(nets[0]->count("ShowInterstitial"), 2);
    EXPECT_EQ(nets[1]->count("ShowInterstitial"), 2);
    EXPECT_EQ(manager->adsCount, 4);
}

// --- Failures stay inside ----------------------------------------------------------------

TEST_F(AdsTest, ABrokenNetworkEndsTheAttemptAndNeverReachesTheCaller) {
    build(2);
    configure(R"({"frequency": 1})");
    // The first network is asked first, so its failure must end the attempt before the ready
    // second network is reached.
    nets[0]->broken = true;
    nets[1]->interstitialReady = nets[1]->rvReady = true;

    EXPECT_NO_THROW(Ads::Instance()->ShowInterstitial(std::string("Result")));
    EXPECT_EQ(nets[1]->count("ShowInterstitial"), 0);
    EXPECT_EQ(servicesEvents(), (Names{"Ad_Miss_False"}));
    // The counter started at the frequency, 1, and the failed call raised it to 2 without a reset.
    EXPECT_EQ(manager->fCount, 2);  // due again at the next opportunity

    bool called = false;
    EXPECT_NO_THROW(Ads::Instance()->ShowRewardedAd([&](bool) { called = true; }, ""));
    EXPECT_EQ(nets[1]->count("ShowRV:"), 0);
    // A failed attempt does not run the callback at all, not even with false, so a caller cannot
    // rely on it to learn of the failure.
    EXPECT_FALSE(called);
    // The interstitial and the rewarded attempt log the same text, hence two.
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "ShowInterstial _network broke"), 2);

    // Asking for readiness stops at the failure, even with a ready network after it.
    EXPECT_FALSE(manager->isInterstitialReady());
    EXPECT_FALSE(manager->isRewardedVideoReady());
    // A failed load stops the loop.
    EXPECT_NO_THROW(manager->LoadRewardedVideoAd());
    EXPECT_EQ(nets[1]->count("LoadRV"), 0);
    EXPECT_NO_THROW(manager->ShowBannerAdTop());
    EXPECT_EQ(manager->GetBannerPixels(), engine::Vec2(0.f, 0.f));
}

TEST_F(AdsTest, AMissingNetworkIsAFailureNotACrash) {
    build(1);
    configure(R"({"frequency": 1})");
    // The null entry takes index 0 and moves the real network to index 1 of the manager's list,
    // though the test still knows it as nets[0]. Being ready does not help it: the attempt ends at
    // the missing entry.
    manager->adsCallerList.insert(manager->adsCallerList.begin(), nullptr);
    nets[0]->interstitialReady = true;
    Ads::Instance()->ShowInterstitial(std::string("Result"));
    EXPECT_EQ(nets[0]->count("ShowInterstitial"), 0);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "ad network 0 is missing"), 1);
}

TEST_F(AdsTest, WithoutNetworksNothingIsShown) {
    build(0);
    configure(R"({"frequency": 1})");
    bool called = false;
    Ads::Instance()->ShowRewardedAd([&](bool) { called = true; }, "");
    Ads::Instance()->ShowInterstitial(true);
    EXPECT_FALSE(called);
    EXPECT_FALSE(manager->isInterstitialReady());
    // With no networks there is nothing to rotate over, and a remainder by the list's size would
    // divide by zero.
    EXPECT_EQ(manager->adsNetworkPriority, 0);
}

TEST(AdsFacade, WithoutAManagerEveryCallIsQuiet) {
    // Declared before the engine, which is built on its services and so must be destroyed first.
    // No ad manager is created here, so the facade has nothing to pass the calls to.
    platform::headless::HeadlessPlatform platform;
    engine::Engine e(platform.services());
    bool called = false;
    Ads::Instance()->ShowRewardedAd([&](bool) { called = true; }, "");
    Ads::Instance()->ShowInterstitial("Result");
    Ads::Instance()->ShowInterstitial(true);
    EXPECT_FALSE(called);
}

// --- The second logging path ---------------------------------------------------------------

TEST_F(AdsTest, LogEventTrimsAndReachesTheAppSdkOnlyOnceItIsReady) {
    build(0);
    manager->LogEvent("  Ad_Miss_False \t");
    // The first event was logged before this component existed. It is not sent again afterwards,
    // so the App service receives only "late" while the other list holds both.
    make("signIn")->addComponent<AnalyticsSignInHandler>();
    step(3);
    manager->LogEvent(" late ");
    EXPECT_EQ(servicesEvents(), (Names{"Ad_Miss_False", "late"}));
    EXPECT_EQ(platform.analytics.names(platform::headless::RecordedEvent::Service::App),
              (Names{"late"}));
    EXPECT_TRUE(
        platform.analytics.names(platform::headless::RecordedEvent::Service::Engine).empty());
    // The front event is the early one; this path sends a name without parameters.
    EXPECT_TRUE(platform.analytics.events.front().parameters.empty());
}

}  // namespace
