// The bot plays with a player's keys: it steers around what kills, keeps clear of fast food,
// collects coins and healthy food, takes boosters and jumps over what it cannot steer round.

#include "app/bot_input.h"
#include "harness/bot/run_bot.h"
#include "elements/element_run.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using element_testing::Prefab;

/// A shipped prefab at `position` along the road, shifted `x` to the runner's right.
std::string At(const std::string& path, const std::string& element, float position, float x = 0.f,
               float y = 0.f) {
    std::string p = Prefab(path, element, position);
    if (x == 0.f && y == 0.f) return p;
    p.pop_back();  // the closing brace
    return p + fmt::format(R"(, "components": [{{"type": "ElementOffset", "offset": [{}, {}, 0]}}]}})",
                           x, y);
}

class BotRun : public element_testing::ElementRun {
protected:
    /// Plays level 1 to its end, with the bot steering when `steer`; the keys it pressed are
    /// recorded.
    void playOut(bool steer) {
        if (steer)
            platform.input.script = [this](int64_t, engine::InputState& s) {
                bot.Steer(s);
                pointerUsed = pointerUsed || s.pointerHeld;
                for (size_t k = 0; k < s.keyHeld.size(); ++k)
                    if (s.keyHeld[k]) pressed.push_back(static_cast<engine::Key>(k));
            };
        play();
        stepUntil([&] { return !game()->IsPlaying(); }, 3000);
    }
    bool won() {
        return game()->stateManager.CurrentStateKey() == StateKey(Gameplay::GameState::Win);
    }
    int heard(const std::string& name) {
        auto s = sounds();
        return int(std::count_if(s.begin(), s.end(), [&](auto& p) { return p.first == name; }));
    }

    bot::RunBot bot;
    bool pointerUsed = false;
    std::vector<engine::Key> pressed;
};

TEST_F(BotRun, SteersAroundADeadlyBlockThatEndsAnUnsteeredRun) {
    writeRoad(1, 60.f, {At("Elements/SimpleObstacle", "SimpleObstacle", 30.f),
                        At("Elements/SimpleObstacle", "SimpleObstacle", 45.f, 1.6f)});
    playOut(false);
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Lose));

    start(content.root());
    setConsent(true);
    playOut(true);
    EXPECT_TRUE(won());
    // Only the keys a player has, and never the pointer.
    EXPECT_FALSE(pointerUsed);
    EXPECT_FALSE(pressed.empty());
    for (engine::Key k : pressed)
        EXPECT_TRUE(k == engine::Key::Left || k == engine::Key::Right || k == engine::Key::Space);
}

TEST_F(BotRun, CollectsCoinsAndHealthyFoodAndKeepsClearOfFastFood) {
    std::vector<std::string> road;
    for (int i = 0; i < 5; ++i) road.push_back(At("Elements/Coin", "CoinElement", 14.f + 2.f * i, 1.6f));
    road.push_back(At("Elements/HealthyFood", "healthyFoodElement", 30.f, -1.6f));
    for (int i = 0; i < 3; ++i) road.push_back(At("Elements/Coin", "CoinElement", 36.f + 2.f * i));
    road.push_back(At("Elements/FastFood", "FastFoodElement", 46.f));
    road.push_back(At("Elements/FastFood", "FastFoodElement", 52.f, -1.6f));
    writeRoad(1, 60.f, road);
    playOut(true);
    ASSERT_TRUE(won());
    // 25 points to start with and 10 from the healthy food; eight coins; the win adds the
    // points to the reward.
    EXPECT_EQ(wealth().currentPoint, 35);
    EXPECT_EQ(game()->EarnedGem, 8 + 35);
    EXPECT_EQ(heard("hit-01"), 0);
    EXPECT_EQ(heard("DM-CGS-32"), 1);
}

TEST_F(BotRun, TakesTheBoostersItMeets) {
    writeRoad(1, 70.f, {At("Elements/SpeedUp", "SpeedUp", 20.f, 1.6f),
                        At("Elements/Kicker", "Kicker", 50.f, -1.6f)});
    playOut(true);
    ASSERT_TRUE(won());
    EXPECT_EQ(heard("DM-CGS-15"), 1);  // the speed-up
    EXPECT_GE(heard("DM-CGS-47"), 1);  // the jump
}

TEST_F(BotRun, JumpsOverFastFoodAcrossTheWholeRoad) {
    std::vector<std::string> road;
    for (float x : {-2.4f, -1.2f, 0.f, 1.2f, 2.4f})
        road.push_back(At("Elements/FastFood", "FastFoodElement", 35.f, x));
    writeRoad(1, 60.f, road);
    playOut(true);
    ASSERT_TRUE(won());
    EXPECT_GE(bot.Jumps(), 1);
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), engine::Key::Space), bot.Jumps());
    EXPECT_EQ(wealth().currentPoint, 25);
    EXPECT_EQ(heard("hit-01"), 0);
}

TEST_F(BotRun, StaysClearOfTheRoomAMovingBlockSweeps) {
    writeRoad(1, 70.f,
              {R"({"prefab": "Elements/PatrolObstacle", "set": {"PatrolObstacle": {"position": 30,
                   "start": [-2.2, 0, 0], "end": [0.4, 0, 0], "time": 0.8}}})",
               R"({"prefab": "Elements/SpinObstacle", "set": {"SpinObstacle": {"position": 50}},
                   "components": [{"type": "ElementOffset", "offset": [1.5, 0, 0]}]})"});
    playOut(true);
    EXPECT_TRUE(won());
}

}  // namespace
