#include "core/character.h"
#include "core/run_session.h"
#include "elements/bonus_coin_element.h"
#include "support/run_fixture.h"
#include "track/finish_line.h"
#include "track/finish_stage.h"

#include <cmath>

namespace {

/// The shipped content, with every finish line replaced by the one the test is about.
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
        start(content.root());
        setConsent(true);
    }

    /// The multiplier a runner who neither steers nor jumps reaches on `finish`, worked out
    /// from where its balloons float: the reach point is half a unit above the road's centre
    /// line, and she touches a balloon's shape at most a unit before its centre.
    static int ExpectedMultiplier(const FinishLine& finish) {
        int x = 1;
        for (BonusCoinElement* b :
             finish.gameObject().getComponentsInChildren<BonusCoinElement>()) {
            const engine::Vec3 c =
                b->transform().inverseTransformPoint(b->earnCoinFx->transform().position());
            const float nearest = std::hypot(c.x, c.y - 0.5f);
            const float farthest = std::hypot(nearest, 1.f);
            if (nearest >= b->radius) return x;
            EXPECT_LT(farthest, b->radius)
                << b->gameObject().name() << " may or may not be reached";
            ++x;
        }
        return x;  // all reached: the win trigger lands her
    }
};

TEST_P(ShippedFinish, LandsOnceWithTheMultiplierReachedAndTheFinishCameraTakesOver) {
    RunSession session(1, 300.f);
    while (session.step() && !(game() && game()->IsPlaying())) {
    }
    ASSERT_TRUE(game() && level());
    auto* finish = dynamic_cast<FinishLine*>(level()->levelParts.back());
    ASSERT_NE(finish, nullptr);
    const int expected = ExpectedMultiplier(*finish);

    RunSummary summary = session.play();
    EXPECT_EQ(summary.result, "win");
    EXPECT_TRUE(game()->Finished());
    EXPECT_EQ(summary.multiplier, expected) << finish->gameObject().name();
    FinishStage& stage = *game()->finishStage;
    EXPECT_EQ(stage.XText()->text, "X" + std::to_string(expected));
    EXPECT_EQ(summary.earnedGem, (expected - 1) * BonusCoinElement::BONUS_GEM_VALUE + 25);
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
