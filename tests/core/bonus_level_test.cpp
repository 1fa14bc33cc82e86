// The bonus level the game ships: played with the blob body, won by steering through its
// gates and round its fast food and boxes, lost by a blob that runs straight on.

#include "app/bot_input.h"
#include "harness/run_session.h"
#include "elements/blob.h"
#include "elements/bonus_level.h"
#include "support/run_fixture.h"

#include <set>

namespace {

class ShippedBonusLevel : public testing_support::RunTest {
protected:
    RunSummary Play(int level, bool steer) {
        start(RUNNER_CONTENT_DIR);
        setConsent(true);
        bot::RunBot bot;
        platform.input.script = steer ? botInput(bot) : nullptr;
        RunSummary s = RunSession(level, 300.f).play();
        platform.input.script = nullptr;
        return s;
    }
};

TEST_F(ShippedBonusLevel, TheBotWinsItAsABlobAndABlobRunningStraightOnShrinksAway) {
    const RunSummary steered = Play(11, true);
    EXPECT_EQ(steered.result, "win");
    EXPECT_EQ(steered.body, "blob");
    EXPECT_GT(steered.blobSize, 1.f);  // it took gates on the way
    EXPECT_GT(steered.multiplier, 1);  // and reached balloons at the finish
    EXPECT_EQ(steered.profileLevel, 12);

    const RunSummary straight = Play(11, false);
    EXPECT_EQ(straight.result, "lose");
    EXPECT_EQ(straight.body, "blob");
    EXPECT_LT(straight.blobSize, Blob::kSmallestSize);
    EXPECT_EQ(straight.blobParts, 0);
    EXPECT_EQ(straight.profileLevel, 11);
}

TEST_F(ShippedBonusLevel, ItHoldsGatesAndBlobDropsAndNothingThatKillsAtOnce) {
    start(RUNNER_CONTENT_DIR);
    const engine::GameObject* bonus = engine->resources().loadObject("Levels/Bonus1");
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(bonus->getComponent<BonusLevel>(), nullptr);
    EXPECT_NE(bonus->getComponent<BonusLevel>()->blobCharacter.get(), nullptr);
    std::set<std::string> kinds;
    for (const Element* e : bonus->getComponentsInChildren<Element>(true)) kinds.emplace(e->typeName());
    for (const char* kind : {"GateElement", "BlobElement", "FastFoodElement", "BoxObstacle",
                             "CubeObstacle", "CoinElement"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    // Only a blob that shrinks away loses a bonus level.
    for (const char* deadly : {"SimpleObstacle", "PatrolObstacle", "SpinObstacle"})
        EXPECT_FALSE(kinds.count(deadly)) << deadly;
}

}  // namespace
