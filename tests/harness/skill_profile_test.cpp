// Players of a skill: their keys answer late, their line drifts and their jumps may be
// misjudged, all drawn from the run's seed so that a run repeats exactly.

#include "harness/bot/run_bot.h"
#include "harness/bot/skill_profile.h"
#include "elements/element_run.h"
#include "support/process.h"

#include <fmt/format.h>

#include <optional>

namespace {

using element_testing::Prefab;

std::string Offset(const std::string& path, const std::string& element, float position, float x) {
    std::string p = Prefab(path, element, position);
    p.pop_back();  // the closing brace
    return p + fmt::format(R"(, "components": [{{"type": "ElementOffset", "offset": [{}, 0, 0]}}]}})", x);
}

class SkilledRun : public element_testing::ElementRun {
protected:
    struct Played {
        bool won = false;
        int wealth = 0;
        std::optional<int64_t> firstSteer;  // frame of play of the first arrow key
        std::string trace;                  // the runner's sideways place every tenth frame
    };
    Played playOut(const bot::SkillProfile& profile, uint64_t seed) {
        start(content.root());
        setConsent(true);
        bot::RunBot bot(profile, seed);
        Played out;
        int64_t frame = 0;
        platform.input.script = [&](int64_t, engine::InputState& s) {
            bot.Steer(s);
            const bool steering = s.keyHeld[size_t(engine::Key::Left)] || s.keyHeld[size_t(engine::Key::Right)];
            if (game() && game()->IsPlaying()) {
                if (steering && !out.firstSteer) out.firstSteer = frame;
                if (frame % 10 == 0)
                    out.trace += fmt::format("{:.3f} ", character().Head()->transform().localPosition().x);
                ++frame;
            }
        };
        play();
        stepUntil([&] { return !game()->IsPlaying(); }, 3000);
        out.won = game()->stateManager.CurrentStateKey() == StateKey(Gameplay::GameState::Win);
        out.wealth = wealth().currentPoint;
        platform.input.script = nullptr;
        return out;
    }
};

TEST_F(SkilledRun, TheKeysAnswerWhatComesIntoViewAReactionTimeLate) {
    // A block in the runner's way, seen only half a second ahead, when it must be dodged at
    // once: a player with a third of a second of reaction steers that much later (20 frames),
    // less what the quick one waits for the last moment within the plan that saw it first
    // (a plan lasts 8 frames).
    writeRoad(1, 60.f, {Prefab("Elements/SimpleObstacle", "SimpleObstacle", 30.f)});
    bot::SkillProfile quick = bot::FlawlessPlayer(), slow = bot::FlawlessPlayer();
    quick.lookAheadSeconds = slow.lookAheadSeconds = 0.5f;
    slow.reactionSeconds = 1.f / 3.f;
    Played first = playOut(quick, 1);
    Played late = playOut(slow, 1);
    ASSERT_TRUE(first.firstSteer && late.firstSteer);
    EXPECT_GE(*late.firstSteer - *first.firstSteer, 20 - bot::RunBot::kFramesPerPlan);
    EXPECT_LE(*late.firstSteer - *first.firstSteer, 20);
    EXPECT_TRUE(first.won);
}

TEST_F(SkilledRun, AMisjudgedJumpLandsOnWhatItWasMeantToClear) {
    std::vector<std::string> road;
    for (float x : {-2.4f, -1.2f, 0.f, 1.2f, 2.4f}) road.push_back(Offset("Elements/FastFood", "FastFoodElement", 35.f, x));
    writeRoad(1, 60.f, road);
    bot::SkillProfile clumsy = bot::FlawlessPlayer();
    clumsy.jumpMisjudgeChance = 1.f;
    // The flawless jump clears the row and keeps the 25 points a run starts with.
    EXPECT_EQ(playOut(bot::FlawlessPlayer(), 1).wealth, 25);
    // Every misjudged press is a fifth to almost half a second off, early or late: most
    // of them land in the burgers.
    int hurt = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) hurt += playOut(clumsy, seed).wealth < 25 ? 1 : 0;
    EXPECT_GE(hurt, 2);
}

TEST_F(SkilledRun, AProfilesRunRepeatsForASeedAndItsDriftComesFromTheSeed) {
    std::vector<std::string> road;
    for (int i = 0; i < 12; ++i) road.push_back(Offset("Elements/Coin", "CoinElement", 12.f + 4.f * i, (i % 3 - 1) * 1.6f));
    road.push_back(Offset("Elements/SimpleObstacle", "SimpleObstacle", 36.f, 0.f));
    writeRoad(1, 70.f, road);
    const bot::SkillProfile& casual = *bot::FindSkillProfile("casual");
    Played first = playOut(casual, 7), again = playOut(casual, 7), other = playOut(casual, 8);
    EXPECT_EQ(first.trace, again.trace);
    EXPECT_EQ(first.wealth, again.wealth);
    EXPECT_NE(first.trace, other.trace);
    // The flawless player draws nothing: its seed changes nothing.
    EXPECT_EQ(playOut(bot::FlawlessPlayer(), 7).trace, playOut(bot::FlawlessPlayer(), 8).trace);
}

TEST(SkillProfiles, RunFromNoviceToExpertEachBetterInEveryRespect) {
    const auto& profiles = bot::SkillProfiles();
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_EQ(profiles.front().name, "novice");
    EXPECT_EQ(profiles.back().name, "expert");
    for (size_t i = 1; i < profiles.size(); ++i) {
        SCOPED_TRACE(profiles[i].name);
        EXPECT_LT(profiles[i].reactionSeconds, profiles[i - 1].reactionSeconds);
        EXPECT_GT(profiles[i].lookAheadSeconds, profiles[i - 1].lookAheadSeconds);
        EXPECT_LT(profiles[i].steeringNoise, profiles[i - 1].steeringNoise);
        EXPECT_LT(profiles[i].jumpMisjudgeChance, profiles[i - 1].jumpMisjudgeChance);
    }
    EXPECT_EQ(bot::FindSkillProfile("flawless"), nullptr);
    EXPECT_EQ(bot::FindSkillProfile("Casual"), nullptr);
}

TEST(RunnerProfileOption, ARunOfAProfileRepeatsForItsSeedAndAnUnknownOneIsRefused) {
    auto run = [](const std::string& args) {
        return testing_support::runProgram(RUNNER_BINARY, "--headless --level 6 --bot " + args);
    };
    auto casual = run("--profile casual --seed 5");
    ASSERT_EQ(casual.status, 0);
    EXPECT_EQ(run("--profile casual --seed 5").out, casual.out);
    // The same seed picks the same finish line: what differs is how the player plays.
    EXPECT_NE(run("--seed 5").out, casual.out);
    EXPECT_NE(run("--profile casual --seed 5 --profile-typo x").status, 0);
    EXPECT_NE(run("--profile hopeless --seed 5").status, 0);
}

}  // namespace
