// A whole run of a shipped level booted as the app boots: the boot scene first, which hands
// over to the gameplay scene.

#include "harness/run_session.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "services/analytics.h"
#include "services/att_checker.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

// Adds a real SQLite store and given consent to the engine fixture, for runs that go through the
// boot scene.
class BootedRun : public EngineTest {
protected:
    void SetUp() override {
        // The store is set before the base set-up, so that it is in place for whatever that set-up
        // starts.
        platform.setStore(&store);
        EngineTest::SetUp();
        Settings::isCCPA_GDPR(true);
    }
    platform::SqliteStore store;
};

TEST_F(BootedRun, TheBootObjectsLiveAndTheAppAnalyticsSignInHappens) {
    RunSession session(1, 300.f);
    RunSummary summary = session.play();
    EXPECT_EQ(summary.result, "win");
    EXPECT_TRUE(AnalyticsSignInHandler::isInitialize);
    // The whole list is compared, so an extra, missing or reordered event fails too.
    EXPECT_EQ(platform.analytics.names(platform::headless::RecordedEvent::Service::App),
              (std::vector<std::string>{"StartLevel_1", "win_1"}));
    // Objects that outlive the change of scene are looked up here, since the boot scene itself is
    // gone by then.
    engine::Scene& kept = world().surviveScene();
    EXPECT_TRUE(kept.find("AnalyticsSignIn"));
    EXPECT_TRUE(kept.find("GameManager"));
}

struct Played {
    RunSummary summary;
    std::vector<std::string> sounds;
    // Stays -1 until the scene is first seen.
    int64_t firstGameplayFrame = -1;  // frames of the session before the gameplay scene
};

class StartupHandOver : public BootedRun {
protected:
    // Plays level 1 from a clean state, so that two calls differ only in the startup mode.
    Played Play(StartupScreen startup) {
        // The old engine goes before the store is emptied, so nothing it writes while shutting
        // down can reach the next run.
        engine.reset();
        store.deleteAll();
        engine::EngineOptions options;
        // A fixed seed gives both runs the same random numbers.
        options.seed = 7;
        engine = std::make_unique<engine::Engine>(platform.services(), options);
        // Emptying the store may have taken the consent with it, so it is given again.
        Settings::isCCPA_GDPR(true);
        // The platform outlives the engines and its list of sounds keeps growing; this marks where
        // the present run's sounds begin.
        const size_t heard = platform.audio.played.size();
        Played played;
        RunSession session(1, 300.f, startup);
        const int64_t first = engine->time().frameCount();
        while (session.step())
            if (played.firstGameplayFrame < 0 && world().findScene("Gameplay"))
                played.firstGameplayFrame = engine->time().frameCount() - first;
        played.summary = session.summary();
        for (size_t i = heard; i < platform.audio.played.size(); ++i)
            played.sounds.push_back(platform.audio.played[i].name);
        return played;
    }
};

TEST_F(StartupHandOver, AHeadlessSessionLeavesTheStartupScreenOnceTheBootObjectsHaveStarted) {
    RunSession session(1, 300.f);
    // The boot scene is loaded at the end of the first frame and started in the second.
    session.step();
    session.step();
    EXPECT_TRUE(world().findObjectOfType<ATTChecker>());
    // The third step makes the hand-over: gameplay is in, the boot scene is out.
    session.step();
    EXPECT_TRUE(world().findScene("Gameplay"));
    EXPECT_FALSE(world().findScene("Main"));
    engine::Scene& kept = world().surviveScene();
    EXPECT_TRUE(kept.find("GameManager"));
    EXPECT_TRUE(kept.find("AnalyticsSignIn"));
}

TEST_F(StartupHandOver, PlaysTheSameRunAsAfterTheScreensWaitOnlySoonerBy5Seconds) {
    Played watched = Play(StartupScreen::KeepItsWait);
    Played headless = Play(StartupScreen::HandOverAtOnce);
    // The screen shows for about 5 s (300 frames) before its hand-over.
    EXPECT_NEAR(watched.firstGameplayFrame, 300, 3);
    // The same three-frame path as in the test above, counted from the start of the session.
    EXPECT_LE(headless.firstGameplayFrame, 3);
    EXPECT_EQ(headless.summary.result, "win");
    EXPECT_EQ(headless.summary.result, watched.summary.result);
    EXPECT_EQ(headless.summary.earnedGem, watched.summary.earnedGem);
    EXPECT_EQ(headless.summary.wealth, watched.summary.wealth);
    EXPECT_EQ(headless.summary.multiplier, watched.summary.multiplier);
    EXPECT_EQ(headless.summary.profileLevel, watched.summary.profileLevel);
    EXPECT_EQ(headless.sounds, watched.sounds);
    // The whole difference in length must come from the wait. With hand-overs at frames 300 and 3,
    // the totals differ by exactly 297, so gameplay itself took equally many frames.
    EXPECT_EQ(watched.summary.frames - headless.summary.frames,
              watched.firstGameplayFrame - headless.firstGameplayFrame);
}

}  // namespace
