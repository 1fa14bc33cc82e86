/*
 * Follows a simulated ad from loading through its overlay and countdown to the result its listener
 * hears: Finished when it runs out, Skipped when closed, Failed when it cannot show or the app
 * quits. Time passes only through step, at 60 frames a second, so frame counts stand for seconds.
 * The last test puts the simulator behind the game's own ad classes to check when a reward is
 * paid.
 */
#include "platform/desktop/ad_simulator.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "services/ads.h"
#include "services/video_ads_caller.h"
#include "support/engine_fixture.h"

namespace {

using engine::AdResult;
using platform::desktop::AdSimulator;

class Listener final : public engine::VideoAdListener {
public:
    void onAdFinish(std::string_view placementId, AdResult result) override {
        // The id is copied because a string_view does not own its text, and the list is read after
        // the callback has returned.
        ends.emplace_back(std::string(placementId), result);
    }
    std::vector<std::pair<std::string, AdResult>> ends;
};

class AdSimulatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sim.addListener(&listener);
        sim.initialize("game");
    }
    void TearDown() override {
        // Removed before the base class ends the engine, and so that the simulator keeps no
        // pointer to a listener that is about to be destroyed.
        sim.removeListener(&listener);
        EngineTest::TearDown();
    }
    engine::ui::Button* closeButton() {
        engine::Transform* t = sim.overlay() ? sim.overlay()->transform().find("Close") : nullptr;
        return t ? t->gameObject().getComponent<engine::ui::Button>() : nullptr;
    }
    // Call only while an ad is showing; unlike closeButton, it does not check for a missing
    // overlay.
    std::string countdown() {
        return sim.overlay()
            ->transform()
            .find("Countdown")
            ->gameObject()
            .getComponent<engine::ui::Text>()
            ->text;
    }

    // One second to load and three to run: about 60 and 180 frames.
    AdSimulator sim{AdSimulator::Options{1.f, 3.f}};
    Listener listener;
};

TEST_F(AdSimulatorTest, ReadyAfterTheLoadDelay) {
    EXPECT_FALSE(sim.isReady());
    // 59 frames fall just short of the one-second load and 61 just past it, so rounding at frame
    // 60 does not matter.
    step(59);
    EXPECT_FALSE(sim.isReady("Rewarded_Android"));
    step(2);
    EXPECT_TRUE(sim.isReady());
    EXPECT_TRUE(sim.isReady("Rewarded_Android"));
}

TEST_F(AdSimulatorTest, AnAdRunsOutFinishedOnRealTimeThenTheNextLoads) {
    step(61);
    engine->time().setTimeScale(0.f);  // the game is frozen behind the ad
    sim.show("Rewarded_Android");
    ASSERT_NE(sim.overlay(), nullptr);
    EXPECT_FALSE(sim.isReady("Rewarded_Android"));
    EXPECT_EQ(countdown(), "Reward in 3 s");
    // At time scale 0 these 60 frames still take a second off the countdown. The 125 after them
    // make 185, just past the 180 the ad needs.
    step(60);
    EXPECT_EQ(countdown(), "Reward in 2 s");
    step(125);
    EXPECT_EQ(
        listener.ends,
        (std::vector<std::pair<std::string, AdResult>>{{"Rewarded_Android", AdResult::Finished}}));
    step();
    EXPECT_EQ(sim.overlay(), nullptr);
    EXPECT_FALSE(sim.isReady());
    // Loading starts over once an ad has ended, so the full delay has to pass again.
    step(61);
    EXPECT_TRUE(sim.isReady());
}

TEST_F(AdSimulatorTest, TheCloseButtonEndsItSkipped) {
    step(61);
    sim.show();
    ASSERT_NE(closeButton(), nullptr);
    step(30);
    EXPECT_TRUE(closeButton()->click());
    EXPECT_EQ(listener.ends,
              (std::vector<std::pair<std::string, AdResult>>{
                  {std::string(AdSimulator::kDefaultPlacement), AdResult::Skipped}}));
    // Five seconds, longer than the whole ad, show that a closed ad does not also report Finished.
    step(300);
    EXPECT_EQ(listener.ends.size(), 1u);
}

TEST_F(AdSimulatorTest, TheAdCoversTheScreenAndSurvivesSceneLoads) {
    step(61);
    sim.show();
    world().loadScene("Gameplay");
    step();
    ASSERT_NE(sim.overlay(), nullptr);
    const engine::Vec2 screen{1280.f, 720.f};
    EXPECT_TRUE(engine::ui::isOverUI(world(), {5.f, 5.f}, screen));
    EXPECT_TRUE(engine::ui::isOverUI(world(), {640.f, 360.f}, screen));
    auto rect = engine::ui::screenRectOf(closeButton()->gameObject(), screen);
    ASSERT_TRUE(rect);
    EXPECT_GT(rect->min.x, 640.f);  // the close button sits at the top right
    // Screen y grows upward here, so above 360 of 720 is the upper half.
    EXPECT_GT(rect->min.y, 360.f);
}

struct SettingCase {
    const char* name;
    const char* value;  // null: not set
    bool off;
    bool warned;

    // GoogleTest finds this by argument type and prints the name in failures instead of the raw
    // bytes of the struct.
    friend void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }
};

class AdSimulatorSetting : public AdSimulatorTest,
                           public ::testing::WithParamInterface<SettingCase> {};

TEST_P(AdSimulatorSetting, OffMeansNothingIsEverReadyAndAnythingElseKeepsTheAdsOn) {
    const SettingCase& c = GetParam();
    if (c.value) engine->app().setSetting(std::string(AdSimulator::kSetting), c.value);
    // SetUp has already initialized the simulator without the setting, so it is initialized again
    // to take the value in.
    sim.initialize("game");
    step(120);
    EXPECT_EQ(sim.switchedOff(), c.off);
    EXPECT_EQ(sim.isReady("Rewarded_Android"), !c.off);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, AdSimulator::kSetting) > 0, c.warned);
    sim.show("Rewarded_Android");
    EXPECT_EQ(sim.overlay() == nullptr, c.off);
}

// The value is matched by case: "OFF" is as unknown as "maybe", so it brings a warning and the ads
// stay on.
INSTANTIATE_TEST_SUITE_P(Values, AdSimulatorSetting,
                         ::testing::Values(SettingCase{"NotSet", nullptr, false, false},
                                           SettingCase{"On", "on", false, false},
                                           SettingCase{"Off", "off", true, false},
                                           SettingCase{"Unknown", "maybe", false, true},
                                           SettingCase{"OffInCapitals", "OFF", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSimulatorTest, ShowingWhatIsNotReadyFails) {
    sim.show("Rewarded_Android");
    EXPECT_EQ(sim.overlay(), nullptr);
    // The listener hears of the failure within show itself, with no frame run, so a caller is not
    // left waiting.
    EXPECT_EQ(
        listener.ends,
        (std::vector<std::pair<std::string, AdResult>>{{"Rewarded_Android", AdResult::Failed}}));
}

TEST_F(AdSimulatorTest, AnAppClosingDuringAnAdEndsItFailed) {
    step(61);
    sim.show();
    engine->quit();
    EXPECT_EQ(listener.ends.back().second, AdResult::Failed);
}

// The game's network on the simulator: the rewarded video pays when it runs out, not when
// it is skipped.
TEST_F(AdSimulatorTest, RewardedVideosOfTheGamePayOnlyWhenWatched) {
    // The engine takes its services when it is built, so it is built again with the simulator as
    // its video ads.
    engine.reset();
    engine::Services services = platform.services();
    services.videoAds = &sim;
    engine = std::make_unique<engine::Engine>(services);
    engine::GameObject* o = make("AdManager");
    o->addComponent<Tamsel::AdFileDownloader>();
    AdManager* m = o->addComponent<AdManager>();
    m->adsCallerList.push_back(o->addComponent<Tamsel::VideoAdsCaller>());
    step(130);
    int paid = 0;
    // A bool adds 1 or 0, so paid counts only the calls that report a reward.
    Ads::Instance()->ShowRewardedAd([&](bool earned) { paid += earned; }, "");
    step(30);
    closeButton()->click();
    // Gives the next ad time to load after the skip; without it the second show would have nothing
    // ready.
    step(130);
    EXPECT_EQ(paid, 0);
    Ads::Instance()->ShowRewardedAd([&](bool earned) { paid += earned; }, "");
    // 200 frames outlast the 180 of the ad, so this one ends by itself.
    step(200);
    EXPECT_EQ(paid, 1);
}

}  // namespace
