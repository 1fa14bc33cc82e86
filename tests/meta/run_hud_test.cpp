// The run's HUD on the game's own gameplay scene: the run's gems and the pause button are
// there while the run is being played, and the gems follow the run's earnings.

#include "meta/run_hud.h"
#include "support/run_fixture.h"

namespace {

using testing_support::RunTest;

class RunHudTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        writeLevel(1, {{"A", 400, 10}, {"B", 400, 10}});
        loadRun(1);
        step();
        hud = world().findObjectOfType<RunHud>();
        ASSERT_TRUE(hud);
    }
    bool shown() { return hud->gems->activeInHierarchy() && hud->pauseButton->activeInHierarchy(); }
    std::string gems() { return hud->gemText->text; }
    RunHud* hud = nullptr;
};

TEST_F(RunHudTest, IsThereOnlyWhileTheRunIsBeingPlayed) {
    EXPECT_FALSE(shown()) << "the home screen shows the balance instead";
    game()->Play();
    step();
    EXPECT_TRUE(shown());
    EXPECT_EQ(gems(), "0");
    game()->Lose();
    step();
    EXPECT_FALSE(shown()) << "the result screen takes over";
}

TEST_F(RunHudTest, ShowsTheRunsWholeGemsAsTheyAreEarnedAndPopsWhenTheyGrow) {
    game()->Play();
    step();
    game()->EarnedGem += 9;  // nine coins: not yet a gem
    step();
    EXPECT_EQ(gems(), "0");
    EXPECT_FLOAT_EQ(hud->gems->transform().localScale().x, 1.f);
    game()->EarnedGem += 1;
    step();
    EXPECT_EQ(gems(), "1");
    EXPECT_GT(hud->gems->transform().localScale().x, 1.f) << "a gem more pops the counter";
    step(30);
    EXPECT_FLOAT_EQ(hud->gems->transform().localScale().x, 1.f);
    game()->EarnedGem += 250;
    step();
    EXPECT_EQ(gems(), "26");
}

}  // namespace
