// The pause of a run on the game's own gameplay scene and pause overlay: the ways to pause,
// what stops while paused, and the ways out.

#include "meta/pause_control.h"
#include "engine/ui/slider.h"
#include "meta/pause_scene.h"
#include "meta/profile.h"
#include "meta/settings.h"
#include "support/run_fixture.h"

#include <fstream>
#include <sstream>

namespace {

using engine::Key;
using testing_support::RunTest;

// Plays small written levels under the game's own pause overlay, whose scene is copied into the
// test content. Each test gets a run going, pauses it by key, button or loss of the window, steps
// a few frames and then reads the pause control, the overlay, the clock and the distance
// travelled. The ways out are resuming, restarting and going home, and they differ in the time
// scale they leave behind. The control, the level and the game are reached through the loaded run,
// so loadRun() has to come first.
std::string pauseScene(const std::string& name) {
    return testing_support::shippedContent("Scenes/" + name + ".json");
}

class RunPause : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        content.write("Scenes/Pause.json", pauseScene("Pause"));
        // The two levels are alike; the second lets the restart test tell the level being played
        // from the first one.
        writeLevel(1, {{"A", 400, 10}, {"B", 400, 10}});
        writeLevel(2, {{"A", 400, 10}, {"B", 400, 10}});
    }
    void play(int levelNumber = 1) {
        loadRun(levelNumber);
        step();
        game()->Play();
        step(10);
        ASSERT_TRUE(game()->IsPlaying());
    }
    PauseControl& control() { return *PauseControl::Current(); }
    bool overlayShown() { return world().findObjectOfType<PauseScene>() != nullptr; }
    float travelled() { return level()->GlobalTravelDistance(); }
    /// Whether the run moves on over a few frames.
    bool moving() {
        // Asking costs ten frames, so a value to be compared across them has to be read
        // beforehand, as gameTime is below.
        float before = travelled();
        step(10);
        return travelled() > before;
    }
};

enum class Way { EscapeKey, PauseKey, HudButton, WindowAway };

struct WayCase {
    const char* name;
    Way way;
};

class WaysToPause : public RunPause, public ::testing::WithParamInterface<WayCase> {
protected:
    void pause(Way way) {
        switch (way) {
            case Way::EscapeKey:
                platform.input.tapKey(Key::Escape);
                break;
            case Way::PauseKey:
                platform.input.tapKey(Key::Pause);
                break;
            case Way::HudButton:
                ASSERT_TRUE(tap("Canvas/Hud/Pause"));
                break;
            case Way::WindowAway:
                // The window goes and comes back before the next frame, and the run must still be
                // paused afterwards: coming back does not resume it.
                engine->pause(true);
                engine->pause(false);
                break;
        }
        step(2);
    }
};

TEST_P(WaysToPause, HoldGameTimeAndSoundsUntilTheSameKeyResumes) {
    play();
    ASSERT_TRUE(moving());
    pause(GetParam().way);
    EXPECT_TRUE(control().Paused());
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(platform.audio.paused);
    EXPECT_EQ(engine->time().timeScale(), 0.f);
    double gameTime = engine->time().time();
    EXPECT_FALSE(moving()) << "the run waits for the player";
    // Exact equality is right here: at a time scale of 0 the frames add nothing to game time.
    EXPECT_EQ(engine->time().time(), gameTime);
    EXPECT_TRUE(game()->IsPlaying()) << "the run keeps its state";

    // The HUD button and the window have no key of their own, so those cases resume with Escape;
    // only the pause key's case uses Pause.
    platform.input.tapKey(GetParam().way == Way::PauseKey ? Key::Pause : Key::Escape);
    step(3);
    EXPECT_FALSE(control().Paused());
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(platform.audio.paused);
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_TRUE(moving());
}

INSTANTIATE_TEST_SUITE_P(Ways, WaysToPause,
                         ::testing::Values(WayCase{"EscapeKey", Way::EscapeKey},
                                           WayCase{"PauseKey", Way::PauseKey},
                                           WayCase{"HudButton", Way::HudButton},
                                           WayCase{"WindowAway", Way::WindowAway}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunPause, ResumeGoesOnWhereTheRunStoppedAtTheSpeedItHad) {
    play();
    // Not the usual 1, so a resume that merely set the normal speed would fail.
    engine->time().setTimeScale(0.5f);
    platform.input.tapKey(Key::Escape);
    step(2);
    float stoppedAt = travelled();
    ASSERT_TRUE(tap("PauseCanvas/Card/Resume"));
    step(2);
    EXPECT_EQ(engine->time().timeScale(), 0.5f);
    EXPECT_GT(travelled(), stoppedAt);
}

TEST_F(RunPause, TimeGivenBackWhileTheOverlayIsUpWaitsForTheResume) {
    play();
    engine->time().setTimeScale(0.f);  // the jump offer holds the run
    platform.input.tapKey(Key::Escape);
    step(2);
    float stoppedAt = travelled();
    // Its video ends, and the offer gives the time back.
    engine->delayedCall(0.f, true, [this] { engine->time().setTimeScale(1.f); });
    step(5);
    // The 1 set by the call must not move the run under the overlay, so the scale is back at 0.
    EXPECT_EQ(engine->time().timeScale(), 0.f);
    EXPECT_EQ(travelled(), stoppedAt);
    platform.input.tapKey(Key::Escape);
    step(2);
    // The scale was 0 when the pause began, yet resuming gives 1: a value set during the pause
    // replaces the one found at its start.
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_GT(travelled(), stoppedAt);
}

TEST_F(RunPause, OnlyARunBeingPlayedPauses) {
    // Play() is not called yet, so the key and the loss of the window both meet a run that has not
    // begun.
    loadRun(1);
    step(2);
    platform.input.tapKey(Key::Escape);
    engine->pause(true);
    step(3);
    EXPECT_FALSE(control().Paused()) << "the home screen waits anyway";
    EXPECT_FALSE(overlayShown());
    game()->Play();
    step(5);
    game()->Lose();
    step(3);
    platform.input.tapKey(Key::Escape);
    step(3);
    EXPECT_FALSE(control().Paused()) << "an ended run";
    EXPECT_EQ(engine->time().timeScale(), 1.f);
}

TEST_F(RunPause, RestartPlaysTheSameLevelAfreshAtOnce) {
    play(2);
    step(60);
    platform.input.tapKey(Key::Escape);
    step(2);
    // Follows the old object without keeping it alive and turns false once that is destroyed,
    // which tells a fresh scene from one that was reset.
    engine::Ref<Gameplay> left(game());
    ASSERT_TRUE(tap("PauseCanvas/Card/Restart"));
    // Waits up to ten frames for two things: the old game is gone and the new one is playing.
    // While the old one lives, the new one is not asked.
    for (int i = 0; i < 10 && (left || !game()->IsPlaying()); ++i) step();
    EXPECT_FALSE(left) << "a fresh gameplay scene";
    ASSERT_TRUE(game());
    EXPECT_TRUE(game()->IsPlaying()) << "started without a press";
    EXPECT_EQ(Profile::Instance()->Level(), 2);
    EXPECT_LT(travelled(), 10.f);
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(platform.audio.paused);
    step(40);
    EXPECT_FALSE(world().findScene("Home")) << "the home screen closes as the run starts";
    EXPECT_FALSE(overlayShown());
}

TEST_F(RunPause, HomeLeavesTheRunForTheHomeScreen) {
    play();
    // Held by the jump offer, then paused: home is a run at the normal speed.
    engine->time().setTimeScale(0.f);
    platform.input.tapKey(Key::Escape);
    step(2);
    ASSERT_TRUE(tap("PauseCanvas/Card/Home"));
    step(4);
    ASSERT_TRUE(game());
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Init));
    EXPECT_TRUE(world().findScene("Home"));
    EXPECT_FALSE(overlayShown());
    // The scale was 0 when the pause began. Going home must not give that back, or the next run
    // would stand still.
    EXPECT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(platform.audio.paused);
    // A second more, so that a run starting late by itself would be noticed.
    step(60);
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Init))
        << "the home screen waits for the player";
}

TEST_F(RunPause, TheOverlaysSlidersSetTheStoredVolumes) {
    // Set before the overlay opens, so its slider has to pick the value up; the music volume is
    // left alone and shows its default of 1.
    Settings::soundVolume(0.3f);
    play();
    platform.input.tapKey(Key::Escape);
    step(2);
    PauseScene& overlay = *world().findObjectOfType<PauseScene>();
    EXPECT_FLOAT_EQ(overlay.sounds->value(), 0.3f);
    EXPECT_FLOAT_EQ(overlay.music->value(), 1.f);
    overlay.sounds->setValue(0.8f);
    overlay.music->setValue(0.1f);
    // No step in between: moving a slider changes the setting within the call.
    EXPECT_FLOAT_EQ(Settings::soundVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Settings::musicVolume(), 0.1f);
}

}  // namespace
