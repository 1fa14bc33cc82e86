/*
 * Follows a rewarded video or an interstitial from the request, through the ad manager and its one
 * network, to the scripted SDK and back. The fixture puts manager, downloader and network on one
 * object. A test sets which placements are ready and how the SDK answers; the answer arrives in a
 * later step(), not inside the request. With the answer reset, a video stays open until finish()
 * is called. The last test loads the shipped scene instead of the fixture's objects.
 */
#include "services/video_ads_caller.h"
#include "services/ads.h"
#include "services/app_update_call.h"
#include "support/engine_fixture.h"

namespace {

using engine::AdResult;
using platform::headless::ScriptedVideoAds;

class VideoAds : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->app().setSetting("adGameIdAndroid", "android-id");
        engine->app().setSetting("adGameIdIos", "ios-id");
        engine::GameObject* o = make("AdManager");
        o->addComponent<Tamsel::AdFileDownloader>();
        manager = o->addComponent<AdManager>();
        caller = o->addComponent<Tamsel::VideoAdsCaller>();
        // The network joins the list before the first step, so the manager already has it when its
        // first frame runs.
        manager->adsCallerList.push_back(caller);
        step();
    }
    /// Asks for a rewarded video; true once the reward was paid.
    std::shared_ptr<int> rewarded() {
        // The count is shared with the callback because the network can keep an unfinished video's
        // callback after the test has dropped its own pointer. Counting, rather than setting a
        // flag, makes a double payment show up as 2.
        auto paid = std::make_shared<int>(0);
        Ads::Instance()->ShowRewardedAd([paid](bool earned) { *paid += earned; }, "x2Gems");
        return paid;
    }
    ScriptedVideoAds& sdk() { return platform.videoAds; }

    AdManager* manager = nullptr;
    Tamsel::VideoAdsCaller* caller = nullptr;
};

TEST_F(VideoAds, TheSdkStartsWithTheAndroidGameId) {
    EXPECT_EQ(sdk().initializedWith, (std::vector<std::string>{"android-id"}));
    EXPECT_EQ(manager->gameId(), "android-id");
    EXPECT_EQ(manager->gameId_ios, "ios-id");
    EXPECT_EQ(caller->rewardedPlacementName, "Rewarded_Android");
}

// One way a video can end, with the number of rewards it should pay.
struct EndCase {
    const char* name;
    AdResult result;
    int paid;
};

TEST_F(VideoAds, OnlyAFinishedRewardedVideoPays) {
    const EndCase cases[] = {
        {"finished", AdResult::Finished, 1},
        {"skipped", AdResult::Skipped, 0},
        {"failed", AdResult::Failed, 0},
    };
    sdk().setReady("Rewarded_Android", true);
    for (const EndCase& c : cases) {
        sdk().answer = c.result;
        // Each round gets a fresh counter. The callback left by the skipped video is replaced by
        // the failed round's, so it cannot pay into a later one.
        auto paid = rewarded();
        EXPECT_EQ(*paid, 0) << c.name << ": pays only when the SDK says so";
        step();
        EXPECT_EQ(*paid, c.paid) << c.name;
        // A video that did not finish leaves its callback for the next one to replace.
        EXPECT_EQ(bool(caller->RewardedComplet), c.paid == 0) << c.name;
        step(5);
        EXPECT_EQ(*paid, c.paid) << c.name << ": paid at most once";
    }
    EXPECT_EQ(sdk().shown, (std::vector<std::string>(3, "Rewarded_Android")));
}

TEST_F(VideoAds, NothingIsShownOrPaidWhenTheVideoIsNotReady) {
    EXPECT_FALSE(manager->isRewardedVideoReady());
    auto paid = rewarded();
    step(3);
    EXPECT_EQ(*paid, 0);
    EXPECT_TRUE(sdk().shown.empty());
    EXPECT_FALSE(caller->RewardedComplet);
    EXPECT_EQ(manager->adsNetworkPriority, 0);
}

TEST_F(VideoAds, AnInterstitialThatFinishesPaysNoReward) {
    sdk().setReady("Rewarded_Android", true);
    sdk().answer.reset();  // the rewarded video stays open
    auto paid = rewarded();
    // Ending the video as skipped leaves its reward callback stored in the network. The
    // interstitial below then finishes with that callback still in place, which is the case where
    // a mix-up would pay.
    sdk().finish(AdResult::Skipped);
    step();
    sdk().answer = AdResult::Finished;
    sdk().setReady(ScriptedVideoAds::kDefaultPlacement, true);
    EXPECT_TRUE(manager->isInterstitialReady());
    // Asked of the network directly, since Ads shows no interstitial without a configuration, as
    // the last test checks.
    caller->ShowInterstitial();
    step();
    EXPECT_EQ(*paid, 0);
    EXPECT_EQ(sdk().shown.back(), ScriptedVideoAds::kDefaultPlacement);
}

TEST_F(VideoAds, ARewardMayAskForTheNextVideoAtOnce) {
    sdk().setReady("Rewarded_Android", true);
    int second = 0;
    bool first = false;
    Ads::Instance()->ShowRewardedAd(
        [&](bool) {
            first = true;
            // This request runs inside the first callback. A network that cleared its stored
            // callback after calling it, instead of before, would wipe out the new one and second
            // would stay 0.
            Ads::Instance()->ShowRewardedAd([&](bool earned) { second += earned; }, "");
        },
        "");
    step();
    EXPECT_TRUE(first);
    EXPECT_EQ(second, 0);
    step();
    EXPECT_EQ(second, 1);
}

TEST_F(VideoAds, AGoneCallerHearsNothing) {
    sdk().setReady("Rewarded_Android", true);
    // Without an answer the video is still open when its caller is destroyed, so the SDK's result
    // arrives with nobody left to receive it.
    sdk().answer.reset();
    auto paid = rewarded();
    world().destroy(&caller->gameObject());
    step();
    sdk().finish(AdResult::Finished);
    EXPECT_NO_FATAL_FAILURE(step());
    EXPECT_EQ(*paid, 0);
}

// The shipped boot scene carries the manager, its downloader, the network and the prompts.
TEST(MainScene, WiresTheVideoNetworkToTheManager) {
    // Declared before the engine so that it is destroyed after it: the engine runs on this
    // platform's services.
    platform::headless::HeadlessPlatform platform;
    platform.videoAds.setReady("Rewarded_Android", true);
    engine::Engine e(platform.services());
    e.world().loadScene("Main");
    e.run(2);
    ASSERT_NE(AdManager::Instance, nullptr);
    // The reference is kept so that its address can be compared after the scene change: the same
    // manager must still be there, not a new one from another load.
    AdManager& m = *AdManager::Instance;
    ASSERT_EQ(m.adsCallerList.size(), 1u);
    EXPECT_NE(dynamic_cast<Tamsel::VideoAdsCaller*>(m.adsCallerList[0].get()), nullptr);
    EXPECT_TRUE(m.fd);
    EXPECT_NE(m.gameObject().getComponent<AppUpdateCall>(), nullptr);
    EXPECT_EQ(platform.videoAds.initializedWith,
              std::vector<std::string>{e.app().setting("adGameIdAndroid")});
    EXPECT_FALSE(e.app().setting("adConfigUrl").empty());
    EXPECT_FALSE(e.app().setting("connectivityProbeUrl").empty());

    bool paid = false;
    Ads::Instance()->ShowRewardedAd([&](bool earned) { paid = earned; }, "");
    e.run(1);
    EXPECT_TRUE(paid);
    // Offline: no configuration, so no interstitial.
    platform.videoAds.setReady(platform::headless::ScriptedVideoAds::kDefaultPlacement, true);
    Ads::Instance()->ShowInterstitial("Result");
    EXPECT_EQ(platform.videoAds.shown, std::vector<std::string>{"Rewarded_Android"});
    // The manager survives the next scene.
    e.world().loadScene("Gameplay");
    e.run(1);
    EXPECT_EQ(AdManager::Instance, &m);
}

}  // namespace
