// The result screen on the game's own "Result" scene, over real runs of test levels.

#include "meta/result_scene.h"
#include "core/character.h"
#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "platform/headless/scripted_video_ads.h"
#include "services/ads.h"
#include "support/run_fixture.h"

#include <fstream>
#include <sstream>

namespace {

using testing_support::RunTest;

// Uses the game's own scene files, so the object paths tapped below are the ones the game has.
std::string shippedScene(const std::string& name) {
    return testing_support::shippedContent("Scenes/" + name + ".json");
}

// Puts the real result, skin and chest scenes behind very short test levels. win() and lose() play
// a run to its end and return once the screen is open, with the run's earnings set to a chosen
// figure.
class ResultScreen : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        for (const char* s : {"Result", "RewardSkin", "ChestRoom"})
            content.write(std::string("Scenes/") + s + ".json", shippedScene(s));
        // Three skins keep a full collection within reach: unlocking B and C completes it.
        content.write("ShopData.json", R"({"name": "ShopData",
            "components": [{"type": "ShopData", "skinList": ["Bulldog", "B", "C"]}]})");
        writeLevel(1, {{"A", 10, 10}, {"B", 10, 10}});
        // Level 2 follows a win on level 1; losses happen on level 4, and skipping one leads to
        // level 5.
        for (int n : {2, 4, 5}) writeLevel(n, {{"A", 10, 10}, {"B", 10, 10}});
        // The three finish lines are identical, so no test depends on which one a run gets. They
        // have no win trigger, which is why win() calls Land() itself.
        for (int k = 0; k < 3; ++k)
            content.write(fmt::format("FinishLine_{}.json", k), R"({"name": "Finish",
                "components": [{"type": "FinishLine", "offCurve": true, "points": [[0, 0, 0], [0, 0, 40]],
                               "finalPoint": "FinalPoint"}],
                "children": [{"name": "FinalPoint"}]})");
    }

    /// Runs level 1 onto the finish stage and wins with `earned` tenths of a gem.
    void win(int earned) {
        loadRun(1);
        game()->Play();
        // The level has two paths, so index 2 means the runner has left both and is on the finish.
        // The limit of 900 frames is 15 seconds at 60 frames a second.
        for (int i = 0; i < 900 && level()->iPath < 2; ++i) step();
        game()->Land();
        waitForResult(earned);
    }
    /// Loses at `levelNumber` with `earned` tenths of a gem.
    void lose(int levelNumber, int earned) {
        loadRun(levelNumber);
        game()->Play();
        step(30);
        game()->Lose();
        waitForResult(earned);
    }
    // Replaces whatever the run collected with a known figure. It has to happen after play stops,
    // so that no pickup alters it, and before the screen reads it; the last assertion proves that
    // this moment came.
    void waitForResult(int earned) {
        bool set = false;
        for (int i = 0; i < 900 && !result(); ++i) {
            // Once the run has ended, and before the screen opens.
            if (!set && !game()->IsPlaying()) {
                game()->EarnedGem = earned;
                set = true;
            }
            step();
        }
        ASSERT_TRUE(result());
        ASSERT_TRUE(set);
    }
    // Searches anew at each call and gives null while no result screen is loaded, which the
    // waiting loops rely on.
    ResultScene* result() { return world().findObjectOfType<ResultScene>(); }
    // An unset reference becomes a visible word, so a comparison fails with a readable message.
    std::string text(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : "(none)"; }
    bool loaded(const std::string& name) { return world().findScene(name) != nullptr; }
    // Converts to frames at 60 a second, so 2.3 seconds are 138 frames. Adding a half before the
    // cut keeps a product just under a whole number from losing a frame.
    void seconds(float s) { step(static_cast<int>(s * 60.f + 0.5f)); }
    Profile& profile() { return *Profile::Instance(); }
};

TEST_F(ResultScreen, AWinShowsTheRunsGemsAndTheRewardOnOffer) {
    // 57 tenths round down to 5 gems before the multiplication, so the offer is 5 x 5 = 25 and not
    // the 28 that 57 x 5 tenths would give.
    win(57);
    ResultScene& r = *result();
    EXPECT_EQ(text(r.gemText), "5");
    EXPECT_EQ(text(r.xGemText), "25");
    EXPECT_TRUE(r.winGroup->activeSelf());
    EXPECT_FALSE(r.loseGroup->activeSelf());
    EXPECT_FALSE(r.xGemButton->interactable) << "no rewarded video is ready";
    EXPECT_FALSE(r.gemFX->activeSelf());
    ASSERT_FALSE(platform.audio.played.empty());
    EXPECT_EQ(platform.audio.played.back().name, "DM-CGS-15");
    EXPECT_FLOAT_EQ(platform.audio.played.back().volume, 1.f);
}

TEST_F(ResultScreen, ThePlainCollectPopsInLateThenPaysATenthOfTheRunAndLeads) {
    win(57);
    ResultScene& r = *result();
    engine::Transform& collect = r.gemButton->transform();
    EXPECT_EQ(collect.localScale().x, 0.f);
    EXPECT_TRUE(tap("ResultCanvas/Win/Collect"));  // not there yet: the tap hits the backdrop
    EXPECT_TRUE(r.gemButton->interactable);
    // The button grows from scale 0 to its full 1.5 within this time, and only then can a tap
    // reach it.
    seconds(2.3f);
    EXPECT_FLOAT_EQ(collect.localScale().x, 1.5f);

    EXPECT_TRUE(tap("ResultCanvas/Win/Collect"));
    EXPECT_TRUE(r.gemFX->activeSelf());
    // One tap locks both buttons, so the run cannot be paid a second time during the half second
    // before leaving.
    EXPECT_FALSE(r.gemButton->interactable);
    EXPECT_FALSE(r.xGemButton->interactable);
    EXPECT_EQ(profile().Coins(), 0) << "paid half a second after the tap";
    // Taken while the old run still exists: the reference turns false once that object is
    // destroyed, which tells a new gameplay scene from a reused one.
    engine::Ref<Gameplay> ended(game());
    seconds(0.5f);
    EXPECT_EQ(profile().Coins(), 5);
    step(3);
    EXPECT_FALSE(loaded("Result"));
    EXPECT_TRUE(game());
    EXPECT_FALSE(ended) << "the next run is a fresh gameplay scene";
    EXPECT_EQ(profile().Level(), 2);
    // Home is checked a few frames after the gameplay scene, once it has had time to load.
    step(2);
    EXPECT_TRUE(loaded("Home"));
}

// A run's tenths of a gem round down to whole gems, never below nothing: a run worth less
// than a gem, or poorer than nothing, shows 0, pays 0, takes nothing and still leaves.
struct PoorRunCase {
    const char* name;
    int balance;
    int runGems;
};

class PoorRun : public ResultScreen, public ::testing::WithParamInterface<PoorRunCase> {};

TEST_P(PoorRun, ShowsAndPaysNoGemsTakesNoneAndStillLeaves) {
    const PoorRunCase& c = GetParam();
    profile().Coins(c.balance);
    win(c.runGems);
    EXPECT_EQ(text(result()->gemText), "0");
    EXPECT_EQ(text(result()->xGemText), "0");
    // Payment and leaving follow half a second after this call, so the 0.6 seconds below carry the
    // test past both.
    result()->OnCloseClicked();
    seconds(0.6f);
    step(3);
    EXPECT_EQ(profile().Coins(), c.balance);
    EXPECT_FALSE(loaded("Result"));
}

// 9 tenths round down to 0 gems. -250 tenths would be -25 gems and leave 15 of the 40, but the
// payment stops at 0 and the balance stays 40.
INSTANTIATE_TEST_SUITE_P(Cases, PoorRun,
                         ::testing::Values(PoorRunCase{"LessThanAGem", 0, 9},
                                           PoorRunCase{"PoorerThanNothing", 40, -250}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreen, ALossOffersARetryOfTheSameLevelThatPaysTheRun) {
    lose(4, 30);
    ResultScene& r = *result();
    EXPECT_FALSE(r.winGroup->activeSelf());
    EXPECT_TRUE(r.loseGroup->activeSelf());
    engine::Ref<Gameplay> ended(game());
    EXPECT_TRUE(tap("ResultCanvas/Lose/Retry"));
    // A retry pays its 30 tenths as 3 gems at once, without the half-second wait of the plain
    // collect.
    EXPECT_EQ(profile().Coins(), 3);
    step(3);
    EXPECT_FALSE(loaded("Result"));
    EXPECT_TRUE(game());
    EXPECT_FALSE(ended);
    EXPECT_EQ(profile().Level(), 4);
}

TEST_F(ResultScreen, AReplayAsksForAnInterstitialThatMustBeShown) {
    lose(4, 0);
    EXPECT_TRUE(tap("ResultCanvas/Lose/Retry"));
    // Without an ad configuration none can be shown: the manager logs the miss.
    EXPECT_EQ(platform.analytics.names(platform::headless::RecordedEvent::Service::Services),
              std::vector<std::string>{"Ad_Miss_Must_False"});
}

class RewardedVideo : public ResultScreen {
protected:
    void SetUp() override {
        ResultScreen::SetUp();
        // Readiness is set before any run starts, so the screen finds a video when it opens and
        // enables the button.
        platform.videoAds.setReady(kRewarded, true);
    }
    static constexpr const char* kRewarded = "Rewarded_Android";
};

TEST_F(RewardedVideo, AFinishedVideoPaysFiveTimesWithABurstThatCountsTheBalanceUp) {
    profile().Coins(100);
    win(57);
    ResultScene& r = *result();
    ASSERT_TRUE(r.xGemButton->interactable) << "a rewarded video is ready";
    EXPECT_TRUE(tap("ResultCanvas/Win/XGem"));
    EXPECT_EQ(platform.videoAds.shown, std::vector<std::string>{kRewarded});
    EXPECT_FALSE(r.xGemButton->interactable);
    EXPECT_FALSE(r.gemButton->interactable);
    // The icons arrive one by one and the counter climbs from 100 towards 125.
    std::vector<int> shown;
    // The balance itself stays at 100 while the icons fly and only the displayed number climbs;
    // the whole reward is then paid in one go, which ends the loop.
    for (int i = 0; i < 600 && loaded("Result") && profile().Coins() == 100; ++i) {
        step();
        int n = std::stoi(r.globalGemText->text);
        if (shown.empty() || shown.back() != n) shown.push_back(n);
    }
    EXPECT_EQ(profile().Coins(), 125);
    // Three different values show a gradual climb. A counter that jumped from 100 straight to 125
    // would give only two.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LE(shown.back(), 125);
    step(3);
    EXPECT_FALSE(loaded("Result"));
    EXPECT_TRUE(game());
}

TEST_F(RewardedVideo, ASkippedVideoPaysNothingAndLeavesThePlainCollect) {
    platform.videoAds.answer = engine::AdResult::Skipped;
    win(57);
    ResultScene& r = *result();
    EXPECT_TRUE(tap("ResultCanvas/Win/XGem"));
    // Long enough for a wrongly granted reward to arrive, and for the plain collect to finish
    // popping in before it is tapped.
    seconds(3.f);
    EXPECT_EQ(profile().Coins(), 0);
    EXPECT_TRUE(loaded("Result"));
    EXPECT_TRUE(r.gemButton->interactable);
    EXPECT_TRUE(tap("ResultCanvas/Win/Collect"));
    seconds(0.6f);
    EXPECT_EQ(profile().Coins(), 5);
}

TEST_F(RewardedVideo, SkippingALostLevelMovesOnALevelAndPaysNothing) {
    lose(4, 30);
    EXPECT_TRUE(tap("ResultCanvas/Lose/Skip"));
    step(3);
    EXPECT_EQ(profile().Level(), 5);
    // The run's 30 tenths are given up: a skip buys the next level, whereas a retry would have
    // paid 3 gems.
    EXPECT_EQ(profile().Coins(), 0);
    EXPECT_FALSE(loaded("Result"));
    ASSERT_TRUE(game());
    EXPECT_EQ(engineEvents().back(), "StartLevel_5");
}

TEST_F(RewardedVideo, ASkipWhoseVideoIsSkippedChangesNothing) {
    platform.videoAds.answer = engine::AdResult::Skipped;
    lose(4, 30);
    EXPECT_TRUE(tap("ResultCanvas/Lose/Skip"));
    step(10);
    EXPECT_EQ(profile().Level(), 4);
    EXPECT_TRUE(loaded("Result"));
}

TEST_F(ResultScreen, ABalanceAtTheTopOfItsRangeStaysThere) {
    // The run pays 5 gems and there is room for only 2, so a plain addition would overflow the
    // int.
    profile().Coins(std::numeric_limits<int>::max() - 2);
    lose(4, 50);
    EXPECT_TRUE(tap("ResultCanvas/Lose/Retry"));
    EXPECT_EQ(profile().Coins(), std::numeric_limits<int>::max());
}

TEST_F(ResultScreen, TheBarMovesOnBySixthWithTheRoundedPercentage) {
    lose(4, 0);
    ResultScene& r = *result();
    // The profile gets its new value at once, while the bar on screen takes up to 1.6 seconds to
    // reach it. Leaving early therefore loses no progress.
    EXPECT_FLOAT_EQ(profile().SkinProgress(), 0.16666667f) << "stored as soon as it opens";
    seconds(1.6f);
    EXPECT_FLOAT_EQ(r.fillSkin->fillAmount, 0.16666667f);
    EXPECT_EQ(text(r.percentText), "17%");
}

TEST_F(ResultScreen, TheSixthOpeningFillsTheBarAndTheNewSkinComesBeforeTheChests) {
    float progress = 0.f;
    // Adds the step five times instead of writing 5/6, so the float rounding is that of five real
    // openings. The sixth, made by win(), must then reach exactly 1.
    for (int i = 0; i < 5; ++i) progress = std::min(progress + 0.16666667f, 1.f);
    profile().SkinProgress(progress);
    // Three keys would by themselves lead to the chest room, so arriving at RewardSkin proves that
    // the skin comes first.
    profile().KeyAmount(3);
    win(20);
    ResultScene& r = *result();
    seconds(1.6f);
    EXPECT_FLOAT_EQ(profile().SkinProgress(), 1.f);
    EXPECT_FLOAT_EQ(r.fillSkin->fillAmount, 1.f);
    EXPECT_EQ(text(r.percentText), "NEW SKIN");
    r.OnCloseClicked();
    seconds(0.6f);
    step(2);
    EXPECT_TRUE(loaded("RewardSkin"));
    EXPECT_FALSE(loaded("Result"));
    // Skipped, the room leads back to the next run.
    EXPECT_TRUE(tap("RewardCanvas/Skip"));
    step(3);
    EXPECT_TRUE(loaded("Gameplay"));
    EXPECT_TRUE(loaded("Home"));
}

TEST_F(ResultScreen, ARunThatPassesTheEndOfTheRoadWithoutLandingShowsTheWinPanel) {
    // The test finish lines have no win trigger: the runner runs past their end.
    loadRun(1);
    game()->Play();
    // Twice the frame limit of win(), since the runner also has to cross the whole finish.
    for (int i = 0; i < 1800 && !result(); ++i) step();
    ASSERT_TRUE(result());
    // Finished() is false here although the win panel shows, and the next test has it true with
    // the lose panel, so the panel cannot be chosen by Finished() alone.
    ASSERT_FALSE(game()->Finished());
    EXPECT_TRUE(result()->winGroup->activeSelf());
    EXPECT_FALSE(result()->loseGroup->activeSelf());
    EXPECT_EQ(profile().Level(), 2);
}

TEST_F(ResultScreen, ALossAfterTheLandingHasBegunShowsTheLosePanel) {
    loadRun(1);
    game()->Play();
    step(30);
    // The order matters: landing first marks the run as finished, and the loss that follows must
    // still decide the panel and keep the level at 1.
    game()->Land();
    game()->Lose();
    waitForResult(0);
    ASSERT_TRUE(game()->Finished());
    EXPECT_FALSE(result()->winGroup->activeSelf());
    EXPECT_TRUE(result()->loseGroup->activeSelf());
    EXPECT_EQ(profile().Level(), 1);
}

struct LeaveCase {
    const char* name;
    bool everySkinOwned;
    float progress;
    int keys;
    const char* caption;
    const char* next;
};

class Leaving : public ResultScreen, public ::testing::WithParamInterface<LeaveCase> {};

// The order checked is a new skin when the bar is full and one is left to win, then the chests at
// three keys, then the next run.
TEST_P(Leaving, GoesToTheFirstPlaceThatApplies) {
    const LeaveCase& c = GetParam();
    if (c.everySkinOwned) {
        ShopManager::Instance()->Unlock("B", true);
        ShopManager::Instance()->Unlock("C", true);
    }
    // Set before the run because opening the screen adds a sixth: 0 becomes 17%, while 1 is
    // already full and stays there.
    profile().SkinProgress(c.progress);
    profile().KeyAmount(c.keys);
    win(10);
    seconds(1.6f);
    EXPECT_EQ(text(result()->percentText), c.caption);
    // Close() leaves without the payment delay of OnCloseClicked(), so three frames are enough.
    result()->Close();
    step(3);
    EXPECT_TRUE(loaded(c.next));
    EXPECT_FALSE(loaded("Result"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Leaving,
    ::testing::Values(LeaveCase{"TwoKeysGoOnToTheNextRun", false, 0.f, 2, "17%", "Gameplay"},
                      LeaveCase{"ThreeKeysOpenTheChestRoom", false, 0.f, 3, "17%", "ChestRoom"},
                      LeaveCase{"AFullCollectionSkipsTheSkinForTheChests", true, 1.f, 3,
                                "COMING SOON", "ChestRoom"},
                      LeaveCase{"AFullCollectionWithoutKeysRunsOn", true, 1.f, 0, "COMING SOON",
                                "Gameplay"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreen, OnItsOwnTheScreenShowsItsSampleFigures) {
    // Loaded directly, with no run to read from, the screen keeps its sample texts; "150x5" is
    // such a text and not a computed reward.
    world().loadScene("Result");
    step(2);
    ASSERT_TRUE(result());
    EXPECT_EQ(text(result()->gemText), "150");
    EXPECT_EQ(text(result()->xGemText), "150x5");
    EXPECT_TRUE(result()->winGroup->activeSelf());
}

struct PercentCase {
    float value;
    const char* shown;
};

class PercentCaption : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentCaption, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(ResultScene::PercentText(GetParam().value), GetParam().shown);
}

// 0.625 and 0.375 are exact in binary, so 62.5 and 37.5 are true halves: the first goes down to 62
// and the second up to 38. Rounding halves upwards would show 63% for the first.
INSTANTIATE_TEST_SUITE_P(Values, PercentCaption,
                         ::testing::Values(PercentCase{0.5f, "50%"}, PercentCase{0.625f, "62%"},
                                           PercentCase{0.375f, "38%"},
                                           PercentCase{0.16666667f, "17%"}, PercentCase{0.f, "0%"},
                                           PercentCase{1.f, "100%"}));

}  // namespace
