#include "app/bot_input.h"
#include "core/camera_controller.h"
#include "core/character.h"
#include "harness/run_session.h"
#include "elements/bonus_coin_element.h"
#include "support/run_fixture.h"
#include "track/finish_line.h"
#include "track/finish_stage.h"


namespace {

/// The shipped content, with every finish line replaced by the one the test is about, after a
/// plain straight road (25 wealth points, nothing to collect), played by the bot: the balloon
/// rows of the shipped finish lines ask for steering and jumping.
class ShippedFinish : public testing_support::RunTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        RunTest::SetUp();
        const std::filesystem::path real = RUNNER_CONTENT_DIR;
        std::filesystem::copy(real, content.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        for (int k = 0; k < 3; ++k)
            std::filesystem::copy_file(real / fmt::format("FinishLine_{}.json", GetParam()),
                                       content.root() / fmt::format("FinishLine_{}.json", k),
                                       std::filesystem::copy_options::overwrite_existing);
        content.write("Levels/Level1.json", R"({"name": "Level1",
            "components": [{"type": "Level", "HealthyFoodPoints": 100}],
            "children": [{"name": "Road", "components": [{"type": "GroupPath",
                          "points": [[0, 0, 0], [0, 0, 40]]}, {"type": "MeshFilter"}]}]})");
        start(content.root());
        setConsent(true);
        platform.input.script = botInput(bot);
    }
    bot::RunBot bot;
};

TEST_P(ShippedFinish, LandsOnceWithTheMultiplierReachedAndTheFinishCameraTakesOver) {
    RunSession session(1, 300.f);
    while (session.step() && !(game() && game()->IsPlaying())) {
    }
    ASSERT_TRUE(game() && level());
    auto* finish = dynamic_cast<FinishLine*>(level()->levelParts.back());
    ASSERT_NE(finish, nullptr);
    const auto balloons = finish->gameObject().getComponentsInChildren<BonusCoinElement>();
    ASSERT_GE(balloons.size(), 4u);

    RunSummary summary = session.play();
    EXPECT_EQ(summary.result, "win");
    EXPECT_TRUE(game()->Finished());
    // A reached balloon hides its body: a player who steers and jumps reaches every one.
    int reached = 0;
    for (BonusCoinElement* b : balloons) reached += b->balloonRender->gameObject().activeSelf() ? 0 : 1;
    EXPECT_EQ(reached, static_cast<int>(balloons.size())) << finish->gameObject().name();
    const int expected = reached + 1;
    EXPECT_EQ(summary.multiplier, expected) << finish->gameObject().name();
    FinishStage& stage = *game()->finishStage;
    EXPECT_EQ(stage.XText()->text, "X" + std::to_string(expected));
    EXPECT_EQ(summary.earnedGem, reached * BonusCoinElement::BONUS_GEM_VALUE + 25);
    EXPECT_TRUE(stage.FinishCamera()->enabled());
    EXPECT_FALSE(game()->cameraController->gameObject().activeSelf());
    EXPECT_EQ(game()->character->gameObject().parent(), &stage.gameObject());
    // One landing, one win.
    EXPECT_EQ(engineEvents(), (std::vector<std::string>{"StartLevel_1", "win_1"}));
}

INSTANTIATE_TEST_SUITE_P(Lines, ShippedFinish, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "FinishLine_" + std::to_string(info.param);
                         });

}  // namespace
