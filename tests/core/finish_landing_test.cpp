/*
 * Checks the end of a run: where the stage is put when the finish line is entered, how landing
 * flies the character onto it and wins, and how the key counter fades and pops. The fixture builds
 * two 10-unit parts followed by a 40-unit finish line, loads the level and starts play, so a test
 * begins in a running game. The two landing tests first step until the finish line is the current
 * part, because the stage is placed on entering it. Frame counts assume 60 steps per second.
 */
#include "core/camera_controller.h"
#include "core/character.h"
#include "elements/bonus_coin_element.h"
#include "elements/player_behavior_controller.h"
#include "meta/profile.h"
#include "support/run_fixture.h"
#include "support/vector_expect.h"
#include "track/finish_line.h"
#include "track/finish_stage.h"

namespace {

void expectLandedNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-3f) {
    testing_support::expectNear(a, b, eps);
}

using testing_support::RunTest;

class FinishLanding : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        writeLevel(1, {{"A", 10, 10}, {"B", 10, 10}});
        // The three files are alike, so the stage ends up in the same place whichever finish line
        // the run gets.
        for (int k = 0; k < 3; ++k)
            content.write(fmt::format("FinishLine_{}.json", k), R"({"name": "Finish",
                "components": [{"type": "FinishLine", "offCurve": true, "points": [[0, 0, 0], [0, 0, 40]],
                                "finalPoint": "FinalPoint"}],
                "children": [{"name": "FinalPoint"}]})");
        loadRun(1);
        game()->Play();
    }
    void runOntoTheFinishLine() {
        // Parts 0 and 1 are A and B, so index 2 is the finish line. The cap of 600 frames, 10 s,
        // ends the loop if it is never reached.
        for (int i = 0; i < 600 && level()->iPath < 2; ++i) step();
        ASSERT_EQ(level()->iPath, 2);
    }
    FinishStage& stage() { return *game()->finishStage; }
};

TEST_F(FinishLanding, EnteringTheFinishLinePlacesTheStage15UnitsBeyondItsFinalPoint) {
    runOntoTheFinishLine();
    EXPECT_TRUE(stage().gameObject().activeSelf());
    // B ends at z = 20, the finish line's last point is 40 further on.
    expectLandedNear(stage().transform().position(), {0.f, 0.f, 75.f});
    EXPECT_NEAR(engine::angleBetween(stage().transform().rotation(), engine::identityRotation()),
                0.f, 1e-3f);
    FinishLine* finish = level()->gameObject().getComponentInChildren<FinishLine>();
    EXPECT_EQ(finish->finalPoint->gameObject().parent(),
              nullptr);  // moved out from under the level
    EXPECT_EQ(platform.audio.played.back().name, "DM-CGS-46");
    finish->Exit();  // leaving changes nothing
    expectLandedNear(stage().transform().position(), {0.f, 0.f, 75.f});
}

TEST_F(FinishLanding, LandFliesTheCharacterOntoTheStageAndWinsOnce) {
    runOntoTheFinishLine();
    BonusCoinElement::XCount = 3;
    Character& c = *game()->character;
    float distance = glm::distance(c.transform().position(), stage().transform().position());
    // The flight covers the distance at the run's speed, so its duration has to be worked out
    // before Land moves the character.
    float duration = distance / game()->Speed;
    game()->Land();
    EXPECT_TRUE(game()->Finished());
    EXPECT_EQ(stage().xText->text, "X3");
    EXPECT_EQ(c.gameObject().parent(), &stage().gameObject());
    game()->Land();  // a second landing does nothing
    int halfway = int(std::ceil(duration * 0.5f * 60.f));
    step(halfway + 1);
    EXPECT_FALSE(game()->cameraController->ChaseEnable);
    EXPECT_FALSE(game()->cameraController->gameObject().activeSelf());
    EXPECT_TRUE(stage().finishCamera->enabled());
    EXPECT_TRUE(game()->IsPlaying());
    // With a 1.5 s flight halfway is 45: 46 frames ran above and 90 - 45 + 1 = 46 run here, 92 in
    // all, two past the end.
    step(int(std::ceil(duration * 60.f)) - halfway + 1);
    expectLandedNear(c.transform().localPosition(), {0.f, 0.f, 0.f});
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Win));
    EXPECT_EQ(c.playerBehaviorController->anim->triggerHistory().back(), "Win");
    EXPECT_EQ(stage().finishCamera->gameObject().parent(), c.Head());
    EXPECT_EQ(engineEvents(), (std::vector<std::string>{"StartLevel_1", "win_1"}));  // one win
    step(60);
    expectLandedNear(c.Head()->transform().localEulerAngles(), {0.f, 180.f, 0.f}, 0.05f);
}

TEST_F(FinishLanding, KeyCounterShowsTheKeysAndPopsTheNewOne) {
    Profile::Instance()->KeyAmount(2);
    game()->ShowKeyAmount();
    engine::ui::CanvasGroup& group = *game()->keyGroup;
    engine::Transform& slots = group.transform();
    EXPECT_FLOAT_EQ(group.alpha, 0.f);
    // Key n sits in child n: two keys light children 1 and 2 and leave 3 dark.
    EXPECT_TRUE(slots.child(1)->child(0)->gameObject().activeSelf());
    EXPECT_TRUE(slots.child(2)->child(0)->gameObject().activeSelf());
    EXPECT_FALSE(slots.child(3)->child(0)->gameObject().activeSelf());
    EXPECT_EQ(slots.child(2)->localScale(), engine::Vec3(0.f));
    step(19);  // 0.3 s
    EXPECT_NEAR(group.alpha, 1.f, 1e-4f);
    step(30);  // 0.8 s: the pop (0.3 s delay, 0.5 s) is over
    EXPECT_NEAR(slots.child(2)->localScale().x, 1.f, 1e-4f);
    EXPECT_EQ(slots.child(1)->localScale(), engine::Vec3(1.f));
    step(180);  // 3.8 s: faded out again
    EXPECT_NEAR(group.alpha, 0.f, 1e-4f);
}

}  // namespace
