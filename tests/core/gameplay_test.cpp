/*
 * Checks the run controller from loading to result: consent, the Init, Win and Lose states, the
 * events, sounds and haptics they leave behind, the Home and Result scenes, the progress marker
 * and the speed changes. A test loads one of the small levels written by the fixture, usually
 * calls Play, steps frames and then reads the game object and the recording platform. Scenes open
 * asynchronously, so a test steps a couple of frames before it looks for one. Timed effects are
 * checked by frame counts at 60 frames per second.
 */
#include "core/character.h"
#include "elements/player_behavior_controller.h"
#include "meta/profile.h"
#include "meta/start_control.h"
#include "support/run_fixture.h"
#include "track/finish_stage.h"

namespace {

using testing_support::PartSpec;
using testing_support::RunTest;
using Names = std::vector<std::string>;

class RunController : public RunTest {
protected:
    // Levels 1 and 4 are 20 units long, so a run is over within seconds. Level 2 has 1000-unit
    // parts, so no part change resets the speed while the speed tests wait: even at 17 units per
    // second, 120 frames cover only 34 units.
    void SetUp() override {
        RunTest::SetUp();
        writeLevel(1, {{"A", 10, 10}, {"B", 10, 10}});
        writeLevel(4, {{"A", 10, 10}, {"B", 10, 10}});
        writeLevel(2, {{"Long", 1000, 10}, {"Longer", 1000, 10}});
    }
    bool sceneLoaded(const char* name) { return world().findScene(name) != nullptr; }
    StateKey state() { return game()->stateManager.CurrentStateKey(); }
    // Also stops when the game object is gone. Reaching the limit, 50 s, is silent, so the caller
    // has to check the state afterwards.
    void runToEnd(int limit = 3000) {
        for (int i = 0; i < limit && game() && game()->IsPlaying(); ++i) step();
    }
};

TEST_F(RunController, WithoutConsentThereIsNoRunAndTheConsentSceneLoads) {
    setConsent(false);
    loadRun(1);
    EXPECT_EQ(game(), nullptr);
    step();
    EXPECT_TRUE(sceneLoaded("CCPAScene"));
    EXPECT_FALSE(sceneLoaded("Gameplay"));
    EXPECT_TRUE(engineEvents().empty());
}

TEST_F(RunController, SetUpEntersInitOpensHomeAndLogsTheStart) {
    loadRun(4);
    ASSERT_TRUE(game());
    EXPECT_EQ(state(), StateKey(Gameplay::GameState::Init));
    EXPECT_FALSE(game()->Finished());
    EXPECT_EQ(game()->EarnedGem, 0);
    EXPECT_EQ(game()->levelProgressText->text, "4");
    EXPECT_FALSE(game()->progressArrow->gameObject().parent()->activeSelf());
    EXPECT_FALSE(game()->finishStage->gameObject().activeSelf());
    EXPECT_EQ(engineEvents(), (Names{"StartLevel_4"}));
    step(2);  // opened asynchronously
    EXPECT_TRUE(sceneLoaded("Home"));
}

TEST_F(RunController, WinLogsTheLevelWonRaisesTheProfileAndOpensTheResult) {
    loadRun(4);
    game()->Play();
    runToEnd();
    EXPECT_EQ(state(), StateKey(Gameplay::GameState::Win));
    EXPECT_EQ(engineEvents(), (Names{"StartLevel_4", "win_4"}));
    EXPECT_EQ(Profile::Instance()->Level(), 5);
    // The wealth points are the reward of a run that collected nothing: 25 of a threshold of 100.
    EXPECT_EQ(game()->EarnedGem, 25);
    EXPECT_FALSE(game()->progressArrow->gameObject().parent()->activeSelf());
    ASSERT_FALSE(platform.haptics.pulses.empty());
    EXPECT_EQ(platform.haptics.pulses.back(), engine::HapticPulse::Success);
    step(2);
    EXPECT_TRUE(sceneLoaded("Result"));
}

TEST_F(RunController, LoseLogsPlaysItsSoundAndOpensTheResult) {
    loadRun(1);
    game()->Play();
    // At speed 10 this is under 2 units, so the run is still on the first part when it is lost.
    step(10);
    game()->Lose();
    EXPECT_EQ(state(), StateKey(Gameplay::GameState::Lose));
    EXPECT_EQ(engineEvents(), (Names{"StartLevel_1", "lose_1"}));
    ASSERT_FALSE(platform.audio.played.empty());
    EXPECT_EQ(platform.audio.played.back().name, "DM-CGS-44");
    EXPECT_EQ(platform.haptics.pulses.back(), engine::HapticPulse::Failure);
    EXPECT_EQ(game()->character->playerBehaviorController->anim->triggerHistory().back(), "Lose");
    // The machine refuses nothing: a late lose enters Lose again.
    game()->Lose();
    EXPECT_EQ(engineEvents(), (Names{"StartLevel_1", "lose_1", "lose_1"}));
    EXPECT_EQ(Profile::Instance()->Level(), 1);
}

TEST_F(RunController, PlayClosesHomeAtOnceAndAgainHalfASecondOfRealTimeLaterEvenWhenFrozen) {
    loadRun(1);
    step(2);
    ASSERT_TRUE(sceneLoaded("Home"));
    game()->Play();
    step(2);
    EXPECT_FALSE(sceneLoaded("Home"));
    // Stands in for a Home scene that arrives late, after the first close has already happened.
    world().loadScene("Home", engine::LoadMode::Additive);  // open again over the run
    // With game time stopped, only a wait counted in real time can still run out. In all 33 frames
    // pass after Play, 0.55 s.
    engine->time().setTimeScale(0.f);
    step();
    EXPECT_TRUE(sceneLoaded("Home"));
    step(30);  // 0.5 s of real time after Play
    EXPECT_FALSE(sceneLoaded("Home"));
}

TEST_F(RunController, ARunStartedBeforeHomeHasComeUpNeverHasItOverTheRun) {
    loadRun(1);
    ASSERT_FALSE(sceneLoaded("Home"));
    game()->Play();  // in the frame the run was set up, as a headless session starts it
    // 40 frames are about 0.67 s, past the second close at 0.5 s. Looking after each frame also
    // catches a Home that shows only briefly.
    for (int frame = 0; frame < 40; ++frame) {
        step();
        ASSERT_FALSE(sceneLoaded("Home")) << "frame " << frame;
    }
    EXPECT_TRUE(game()->IsPlaying());
}

TEST_F(RunController, ProgressMarkerFollowsTheDistanceAndStopsAt610) {
    loadRun(1);
    game()->Play();
    step();
    float expected = 610.f * level()->GlobalTravelDistance() / level()->Length();
    EXPECT_NEAR(game()->progressArrow->anchoredPosition.x, expected, 1e-3f);
    EXPECT_TRUE(game()->progressArrow->gameObject().parent()->activeSelf());
    level()->travelDistance = 5.f;
    // Zero speed keeps the step from adding travel, so the part does not change and the values set
    // here decide the marker. The 30 units below are already 1.5 times the level's 20, which
    // unclamped would put it at 915 or more.
    game()->Speed = 0.f;
    level()->iPath = 1;
    level()->totalPartTravelDistance = 30.f;  // beyond the level's length
    step();
    EXPECT_FLOAT_EQ(game()->progressArrow->anchoredPosition.x, 610.f);
}

TEST_F(RunController, SpeedUpAndSpeedDownReturnToThePartSpeed) {
    loadRun(2);
    game()->Play();
    game()->SpeedUp();
    EXPECT_FLOAT_EQ(game()->Speed, 17.f);
    EXPECT_EQ(platform.audio.played.back().name, "DM-CGS-15");
    step(120);
    game()->SpeedDown();  // already above 8: slows to 8 for 1 s, then the part's speed
    EXPECT_FLOAT_EQ(game()->Speed, 8.f);
    step(60);
    EXPECT_FLOAT_EQ(game()->Speed, 10.f);
    game()->Speed = 8.f;
    game()->SpeedDown();  // at or below 0.8 x the part's speed: nothing
    EXPECT_FLOAT_EQ(game()->Speed, 8.f);
}

TEST_F(RunController, ASecondSpeedDownRestartsTheWait) {
    loadRun(2);
    game()->Play();
    game()->SpeedDown();
    step(40);
    // The first call left the speed at 8, where another SpeedDown would be ignored, so it is
    // raised again first.
    game()->Speed = 10.f;
    game()->SpeedDown();
    // The first call's wait would have ended 20 frames into these 40. The speed still being 8
    // shows that the second call replaced that wait.
    step(40);  // 40 frames after the second call: still slowed
    EXPECT_FLOAT_EQ(game()->Speed, 8.f);
    step(21);
    EXPECT_FLOAT_EQ(game()->Speed, 10.f);
}

TEST_F(RunController, InitStateLetsThePlayerSteerBeforeTheRun) {
    loadRun(1);
    // Without the scene's start control, which would start the run at the first key.
    world().findObjectOfType<StartControl>()->setEnabled(false);
    platform.input.holdKey(engine::Key::Right, true);
    // Play is never called, so a change of lane here can only come from steering in Init.
    step(10);
    EXPECT_GT(game()->character->LaneTime(), 1.f);
    EXPECT_EQ(state(), StateKey(Gameplay::GameState::Init));
}

}  // namespace
