// The rewards that need a video, earned in the real window: the ad simulator's card comes up
// over the game, the mouse closes it or lets it run out, and the balance shows what was paid.
// The window runs on the offscreen video driver with the dummy sound driver, driven by SDL
// events, at a fixed 1/60 s a frame. The game's addresses point at a server on 127.0.0.1, so
// nothing leaves the machine.

#include "core/gameplay.h"
#include "elements/rv_jump.h"
#include "engine/collider.h"
#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "meta/user_data.h"
#include "platform/headless/widget_path.h"
#include "services/ads.h"
#include "services/rewarded_video_button.h"
#include "support/local_http_server.h"
#include "support/window_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using platform::headless::findObjectByPath;

constexpr const char* kAdClose = "Advertisement/Close";
constexpr float kAdSeconds = 3.f;

class VideoRewards : public testing_support::WindowSession {
protected:
    void SetUp() override {
        WindowSession::SetUp();
        server.answer("/probe", 200, "<html></html>", "text/html");
    }
    void configure(platform::desktop::DesktopPlatform::Options& options) override {
        options.ads = {1.f, kAdSeconds};
    }

    /// A returning player's progress.
    void progress(const UserData& data) { store->setString(Profile::SAVE_NAME, data.ToJson()); }

    /// Starts the game as a launch does, with `settings` over the shipped ones, and agrees
    /// to the terms.
    void launch(const std::map<std::string, std::string>& settings = {}) {
        launchToHome([&](engine::Engine& e) {
            e.app().setSetting("adConfigUrl", server.url("/ad_config.json"));
            e.app().setSetting("connectivityProbeUrl", server.url("/probe"));
            for (const auto& [key, value] : settings) e.app().setSetting(key, value);
        });
    }

    engine::ui::Button* button(const std::string& path) {
        engine::GameObject* o = findObjectByPath(engine->world(), path);
        return o ? o->getComponent<engine::ui::Button>() : nullptr;
    }
    /// What the video button at `path` says under itself; empty when it says nothing.
    std::string reason(const std::string& path) {
        engine::ui::Button* b = button(path);
        auto* video = b ? b->gameObject().getComponent<RewardedVideoButton>() : nullptr;
        const engine::ui::Text* line = video ? video->reason() : nullptr;
        return line ? line->text : std::string();
    }
    bool clickable(const std::string& path) {
        engine::ui::Button* b = button(path);
        return b && b->interactable;
    }

    /// Clicks the video button at `path` once a video is ready for it; true when the ad
    /// card came up.
    bool watch(const std::string& path) {
        if (!waitFor([&] { return clickable(path); }, 10.f)) return false;
        return click(path) && adUp();
    }
    /// Lets the ad card on screen run out.
    bool sitThroughAd() {
        return waitFor([&] { return !adUp(); }, kAdSeconds + 1.f);
    }
    /// A press on the road starts the run from the home screen.
    void startRun() {
        ASSERT_TRUE(waitForScene("Home"));
        ASSERT_TRUE(settle());
        frame();
        press(engine->input().screenSize() * engine::Vec2{0.5f, 0.3f});
        ASSERT_TRUE(waitFor([&] { return !loaded("Home"); }, 1.f)) << "the run did not start";
    }
    /// Plays a level from home to its result screen, once the collect button is up.
    void playLevel(bool steer = true) {
        startRun();
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(playToResult(steer)) << "the run did not end";
        wait(2.5f);  // the collect button grows in two seconds after the screen opens
    }
    int coins() { return Profile::Instance()->Coins(); }

    testing_support::LocalHttpServer server;
};

TEST_F(VideoRewards, ClaimingFiveTimesPaysOnceTheVideoRunsOutAndNothingWhenItIsClosedEarly) {
    UserData data;
    data.coins = 100;
    progress(data);
    launch();
    playLevel();
    if (HasFatalFailure()) return;
    const std::string claim = "ResultCanvas/Win/XGem";
    const int gems = Gameplay::Instance->EarnedGem / 10;
    ASSERT_GT(gems, 0);

    ASSERT_TRUE(watch(claim)) << "no ad card came up";
    EXPECT_TRUE(shown("Advertisement/Countdown"));
    wait(1.f);
    ASSERT_TRUE(click(kAdClose));
    EXPECT_FALSE(adUp());
    frame();
    EXPECT_EQ(coins(), 100) << "a video closed early pays nothing";
    EXPECT_TRUE(loaded("Result"));
    EXPECT_FALSE(clickable(claim));
    EXPECT_EQ(reason(claim), "Video loading\u2026") << "the next video is loading";

    ASSERT_TRUE(watch(claim));
    EXPECT_EQ(coins(), 100);
    ASSERT_TRUE(sitThroughAd());
    ASSERT_TRUE(waitFor([&] { return !loaded("Result"); }, 10.f)) << "the screen stayed";
    EXPECT_EQ(coins(), 100 + 5 * gems);
}

TEST_F(VideoRewards, SkippingALostLevelForAVideoRaisesTheLevel) {
    UserData data;
    data.level = 6;
    data.firstOpen = false;
    progress(data);
    launch();
    playLevel(false);  // nobody steers: a deadly block ends it
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown("ResultCanvas/Lose/Skip"));
    EXPECT_EQ(Profile::Instance()->Level(), 6);
    ASSERT_TRUE(watch("ResultCanvas/Lose/Skip"));
    ASSERT_TRUE(sitThroughAd());
    ASSERT_TRUE(waitForScene("Home", 10.f));
    EXPECT_EQ(Profile::Instance()->Level(), 7);
}

TEST_F(VideoRewards, TheShopsVideoPaysFiveHundredGemsAndTheNextOneLoadsInView) {
    UserData data;
    data.coins = 40;
    progress(data);
    launch();
    ASSERT_TRUE(click("HomeCanvas/Shop"));
    ASSERT_TRUE(waitForScene("Shop"));
    ASSERT_TRUE(settle());
    const std::string getCoin = "ShopCanvas/GetCoin";
    ASSERT_TRUE(watch(getCoin));
    ASSERT_TRUE(sitThroughAd());
    frame();
    EXPECT_EQ(coins(), 540);
    EXPECT_EQ(findObjectByPath(engine->world(), "ShopCanvas/Gems/Amount")
                  ->getComponent<engine::ui::Text>()
                  ->text,
              "540");
    EXPECT_FALSE(clickable(getCoin));
    EXPECT_EQ(reason(getCoin), "Video loading\u2026");
    ASSERT_TRUE(waitFor([&] { return clickable(getCoin); }, 5.f)) << "the next video never came";
    EXPECT_EQ(reason(getCoin), "") << "a ready video needs no reason";
    ASSERT_TRUE(watch(getCoin));
    ASSERT_TRUE(sitThroughAd());
    frame();
    EXPECT_EQ(coins(), 1040);
}

TEST_F(VideoRewards, AFullSkinBarsVideoGivesThePetAndWearsIt) {
    UserData data;
    data.skinProgress = 5.f / 6.f;
    progress(data);
    launch();
    const std::string pet = ShopManager::Instance()->SkinInProgress(0);
    ASSERT_FALSE(ShopManager::Instance()->Owned(pet));
    playLevel();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(click("ResultCanvas/Win/Collect"));
    ASSERT_TRUE(waitForScene("RewardSkin", 10.f)) << "the full bar did not offer the pet";
    ASSERT_TRUE(watch("RewardCanvas/Claim"));
    EXPECT_FALSE(ShopManager::Instance()->Owned(pet)) << "nothing before the video ends";
    ASSERT_TRUE(sitThroughAd());
    ASSERT_TRUE(waitForScene("Home", 10.f));
    EXPECT_TRUE(ShopManager::Instance()->Owned(pet));
    EXPECT_EQ(ShopManager::Instance()->CurrentSkin(), pet);
}

TEST_F(VideoRewards, ThreeMoreKeysForAVideoOpenThreeMoreChests) {
    UserData data;
    data.keyAmount = 3;
    progress(data);
    launch();
    playLevel();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(click("ResultCanvas/Win/Collect"));
    ASSERT_TRUE(waitForScene("ChestRoom", 10.f));
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(click("ChestCanvas/Chests/Chest" + std::to_string(n), 5.f));
    EXPECT_EQ(Profile::Instance()->KeyAmount(), 0);
    const int before = coins();
    ASSERT_TRUE(watch("ChestCanvas/Get3Key"));
    EXPECT_EQ(Profile::Instance()->KeyAmount(), 0);
    ASSERT_TRUE(sitThroughAd());
    frame();
    EXPECT_EQ(Profile::Instance()->KeyAmount(), 3);
    for (int n = 4; n <= 6; ++n)
        ASSERT_TRUE(click("ChestCanvas/Chests/Chest" + std::to_string(n), 5.f));
    EXPECT_EQ(Profile::Instance()->KeyAmount(), 0);
    EXPECT_GT(coins(), before) << "the chests opened with the new keys paid";
}

TEST_F(VideoRewards, TheWallsJumpOfferCarriesHerOverItAfterTheVideo) {
    UserData data;
    data.level = 7;
    data.firstOpen = false;
    progress(data);
    launch();
    startRun();
    if (HasFatalFailure()) return;
    // Steered to the offer; then the video is watched to its end.
    bot::RunBot bot;
    RvJump* offer = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            if (adUp()) return true;
            engine::InputState wanted;
            bot.Steer(wanted);
            key(SDLK_LEFT, wanted.keyHeld[size_t(engine::Key::Left)]);
            key(SDLK_RIGHT, wanted.keyHeld[size_t(engine::Key::Right)]);
            return false;
        },
        60.f))
        << "no video came up at the offer";
    key(SDLK_LEFT, false);
    key(SDLK_RIGHT, false);
    offer = engine->world().findObjectOfType<RvJump>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.f) << "the run waits for the video";
    ASSERT_FALSE(offer->colliders.empty());
    ASSERT_TRUE(sitThroughAd());
    frame();
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
    for (const auto& c : offer->colliders) EXPECT_FALSE(c->enabled()) << "the wall still stops her";
    EXPECT_FALSE(shown("Canvas/SetTimeScale"));
    ASSERT_TRUE(playToResult(true));
    EXPECT_TRUE(shown("ResultCanvas/Win")) << "she did not make it past the wall";
    EXPECT_EQ(Profile::Instance()->Level(), 8);
    std::ifstream log(dir / "analytics.jsonl");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("HurdleRv_lvl_7"), std::string::npos);
}

TEST_F(VideoRewards, WithAdsSwitchedOffEveryVideoButtonIsDisabledAndSaysWhy) {
    UserData data;
    data.coins = 40;
    progress(data);
    launch({{"simulatedAds", "off"}});
    ASSERT_TRUE(click("HomeCanvas/Shop"));
    ASSERT_TRUE(waitForScene("Shop"));
    ASSERT_TRUE(settle());
    wait(2.f);  // longer than a video takes to load
    const std::string getCoin = "ShopCanvas/GetCoin";
    EXPECT_FALSE(clickable(getCoin));
    EXPECT_EQ(reason(getCoin), "Ads are switched off");
    ASSERT_TRUE(click(getCoin));
    EXPECT_FALSE(adUp());
    EXPECT_EQ(coins(), 40);

    ASSERT_TRUE(click("ShopCanvas/Close"));
    playLevel();
    if (HasFatalFailure()) return;
    EXPECT_EQ(adsDuringRun, 0);
    EXPECT_FALSE(clickable("ResultCanvas/Win/XGem"));
    EXPECT_EQ(reason("ResultCanvas/Win/XGem"), "Ads are switched off");
    EXPECT_TRUE(clickable("ResultCanvas/Win/Collect")) << "the plain reward is still there";
}

// The remote ad configuration comes through libcurl from the server: its frequency is the
// one the interstitials follow, from the result screen's collect on.
TEST_F(VideoRewards, TheInterstitialFrequencyServedIsTheOneTheGameUses) {
    server.answer("/ad_config.json", 200, R"({"frequency": 3})");
    launch();
    ASSERT_TRUE(waitFor([] { return AdManager::Instance->fd->checkFreq; }, 5.f))
        << "the configuration never arrived";
    EXPECT_GE(server.hits("/ad_config.json"), 1);
    EXPECT_TRUE(waitFor([] { return AdManager::Instance->isInternetWorking; }, 5.f))
        << "the connectivity probe found no connection";
    EXPECT_EQ(AdManager::Instance->fd->Frequency(), 3);

    // The first opportunity after the configuration arrives shows one at once.
    playLevel();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(click("ResultCanvas/Win/Collect"));
    ASSERT_TRUE(waitFor([&] { return adUp(); }, 2.f)) << "the collect showed no interstitial";
    EXPECT_FALSE(shown("Advertisement/Hint")) << "an interstitial promises no reward";
    // The next run's home screen is up behind the card; a key pressed now does not start it.
    ASSERT_TRUE(waitForScene("Home"));
    wait(1.6f);  // the loading overlay has gone
    ASSERT_TRUE(adUp());
    key(SDLK_SPACE, true);
    frame();
    key(SDLK_SPACE, false);
    wait(0.2f);
    EXPECT_TRUE(loaded("Home")) << "a key reached the game under the ad";
    ASSERT_TRUE(click(kAdClose)) << "an interstitial can always be closed";
    EXPECT_FALSE(adUp());

    // Then every third opportunity, each with an ad loaded.
    std::string seen;
    for (int opportunity = 2; opportunity <= 7; ++opportunity) {
        ASSERT_TRUE(waitFor([] { return AdManager::Instance->isInterstitialReady(); }, 5.f));
        Ads::Instance()->ShowInterstitial("none");
        frame();
        seen += adUp() ? 'A' : '-';
        if (adUp()) {
            ASSERT_TRUE(click(kAdClose));
        }
    }
    EXPECT_EQ(seen, "--A--A");
}

}  // namespace
