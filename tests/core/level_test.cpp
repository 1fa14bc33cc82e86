#include "core/character.h"
#include "support/run_fixture.h"

namespace {

using testing_support::partCalls;
using testing_support::PartSpec;
using testing_support::RunTest;
using testing_support::TestPart;
using Calls = std::vector<std::string>;

class LevelRunner : public RunTest {
protected:
    bool sceneryShown(const std::string& part) {
        engine::Transform* t = level()->transform().find(part + "/Scenery");
        return t && t->gameObject().activeSelf();
    }
    TestPart* part(int i) { return static_cast<TestPart*>(level()->levelParts.at(size_t(i))); }
    /// Steps until the current part changes (or `limit` frames pass).
    void stepToNextPart(int limit = 2000) {
        int start = level()->iPath;
        for (int i = 0; i < limit && level()->iPath == start && game()->IsPlaying(); ++i) step();
    }
    engine::Vec3 characterPosition() { return game()->character->transform().position(); }
};

TEST_F(LevelRunner, PartsAreChainedEndToEndAndSetUpOnce) {
    writeLevel(1, {{"A", 10, 10, 90}, {"B", 20, 10, 0}, {"C", 30, 10, 0}});
    loadRun(1);
    ASSERT_TRUE(game());
    ASSERT_EQ(level()->levelParts.size(), 3u);
    EXPECT_FLOAT_EQ(level()->Length(), 60.f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(part(i)->inits, 1);
    EXPECT_EQ(part(0)->Next.get(), part(1));
    EXPECT_EQ(part(1)->Backward.get(), part(0));
    EXPECT_EQ(part(2)->Next.get(), nullptr);
    // A turns right at its end: B starts there, facing +x.
    engine::Vec3 bStart = part(1)->GetPointAtTime(0.f);
    EXPECT_NEAR(glm::distance(bStart, part(0)->EndPoint()), 0.f, 1e-4f);
    EXPECT_NEAR(part(1)->transform().forward().x, 1.f, 1e-5f);
    EXPECT_NEAR(glm::distance(part(2)->GetPointAtTime(0.f), part(1)->EndPoint()), 0.f, 1e-4f);
    // The run starts 6 units into the first part, with its speed; only two parts show scenery.
    EXPECT_NEAR(glm::distance(characterPosition(), part(0)->GetPointAtTime(0.6f)), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(game()->Speed, 10.f);
    EXPECT_TRUE(sceneryShown("A"));
    EXPECT_TRUE(sceneryShown("B"));
    EXPECT_FALSE(sceneryShown("C"));
    EXPECT_TRUE(partCalls().empty());  // the first part is never entered
}

TEST_F(LevelRunner, RunsFromInitThroughPlayToWinInTheOrderOfTheHandOver) {
    writeLevel(1, {{"A", 10, 10}, {"B", 40, 5}, {"C", 30, 20}});
    loadRun(1);
    game()->Play();
    engine::RenderSettings& fog = engine->renderSettings();

    stepToNextPart();  // into B, the part before the last: the approach fog starts
    EXPECT_EQ(partCalls(), (Calls{"exit:A", "enter:B"}));
    EXPECT_FLOAT_EQ(game()->Speed, 5.f);
    EXPECT_FALSE(sceneryShown("A"));
    EXPECT_TRUE(sceneryShown("B"));
    EXPECT_TRUE(sceneryShown("C"));
    EXPECT_FLOAT_EQ(level()->TravelDistance(), 0.f);  // the distance beyond A's end is dropped
    EXPECT_FLOAT_EQ(level()->GlobalTravelDistance(), 10.f);
    fog.fogStartDistance = 0.f;
    fog.fogEndDistance = 0.f;
    step(240);  // the fog tween lasts 4 s
    EXPECT_NEAR(fog.fogStartDistance, 50.f, 1e-3f);
    EXPECT_NEAR(fog.fogEndDistance, 100.f, 1e-3f);

    stepToNextPart();
    EXPECT_FLOAT_EQ(game()->Speed, 20.f);
    partCalls().clear();
    stepToNextPart();  // past the last part: it is left and entered once more, then the run is won
    EXPECT_EQ(partCalls(), (Calls{"exit:C", "enter:C"}));
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Win));
    EXPECT_EQ(level()->iPath, 3);
    EXPECT_EQ(level()->CurrentPart(), part(2));
}

TEST_F(LevelRunner, TheCharacterFollowsThePartAndIsNotMovedInTheFrameOfAChange) {
    writeLevel(1, {{"A", 10, 60}, {"B", 10, 60}});
    loadRun(1);
    game()->Play();
    engine::Vec3 last = characterPosition();
    float travel = 60.f / 60.f;  // one frame's travel
    bool changed = false;
    for (int i = 0; i < 30 && game()->IsPlaying(); ++i) {
        int before = level()->iPath;
        step();
        engine::Vec3 now = characterPosition();
        if (level()->iPath != before) {
            EXPECT_EQ(now, last);  // placed on the new part from the next frame on
            changed = true;
        } else {
            EXPECT_LE(glm::distance(now, last), travel + 1e-4f);
        }
        last = now;
    }
    EXPECT_TRUE(changed);
}

TEST_F(LevelRunner, OnePartLevelIsEnteredOnlyAfterItsExitAndHasNoApproachFog) {
    writeLevel(1, {{"Only", 10, 10}});
    loadRun(1);
    engine->renderSettings().fogStartDistance = 1.f;
    game()->Play();
    stepToNextPart();
    EXPECT_EQ(partCalls(), (Calls{"exit:Only", "enter:Only"}));
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Win));
    step(300);
    EXPECT_FLOAT_EQ(engine->renderSettings().fogStartDistance, 50.f);  // only the win fog ran
}

TEST_F(LevelRunner, TheApproachFogNeverStartsOnTheFirstPart) {
    writeLevel(1, {{"A", 10, 10}, {"B", 10, 10}});  // part 0 is the part before the last
    loadRun(1);
    engine->renderSettings().fogStartDistance = 1.f;
    game()->Play();
    stepToNextPart();
    step(60);
    EXPECT_FLOAT_EQ(engine->renderSettings().fogStartDistance, 1.f);
}

TEST_F(LevelRunner, AVeryLongFrameChangesAtMostOnePart) {
    writeLevel(1, {{"A", 10, 100000}, {"B", 10, 100000}, {"C", 10, 100000}});
    loadRun(1);
    game()->Play();
    step();
    EXPECT_EQ(level()->iPath, 1);
    EXPECT_FLOAT_EQ(level()->TravelDistance(), 0.f);
    step();
    EXPECT_EQ(level()->iPath, 2);
}

TEST_F(LevelRunner, ExactlyTheLengthStaysOnThePartAndThrowBackMayGoNegative) {
    writeLevel(1, {{"A", 10, 10}, {"B", 10, 10}});
    loadRun(1);
    game()->Play();
    step();
    game()->Speed = 0.f;
    level()->travelDistance = 10.f;
    level()->DoFrame();
    EXPECT_EQ(level()->iPath, 0);
    EXPECT_NEAR(glm::distance(characterPosition(), part(0)->GetPointAtTime(1.f)), 0.f, 1e-4f);
    level()->ThrowBack(12.f);
    EXPECT_FLOAT_EQ(level()->TravelDistance(), -2.f);
    EXPECT_NEAR(glm::distance(characterPosition(), part(0)->GetPointAtTime(-0.2f)), 0.f, 1e-4f);
    level()->travelDistance = 10.001f;
    level()->DoFrame();
    EXPECT_EQ(level()->iPath, 1);
}

TEST_F(LevelRunner, TheFinishLineIsAppendedLastAndNotCounted) {
    writeLevel(1, {{"A", 10, 10}, {"B", 20, 10}});
    writeFinishLines(40);
    loadRun(1);
    ASSERT_EQ(level()->levelParts.size(), 3u);
    EXPECT_EQ(level()->levelParts.back()->gameObject().name(), "Finish");
    // A test part counts: only the kind FinishLine is left out of the length.
    EXPECT_FLOAT_EQ(level()->Length(), 70.f);
}

TEST_F(LevelRunner, ThemesAreAppliedAndRandomThemesNeverPickWater) {
    writeLevel(1, {{"A", 10, 10}});
    loadRun(1);
    for (int i = 0; i < 200; ++i) {
        level()->RandomTheme();
        EXPECT_NE(level()->theme, EnvironmentTheme::Water);
    }
}

}  // namespace
