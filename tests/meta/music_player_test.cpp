// The music through the game's own screens, headless: which loop plays where, at what
// volume, under its switch, and across scene loads.

#include "meta/music_player.h"

#include "core/gameplay.h"
#include "engine/ui/slider.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/widget_path.h"
#include "support/engine_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>

using LogLevel = engine::log::Level;
using testing_support::EngineTest;
using testing_support::TempContent;

namespace {

using Names = std::vector<std::string>;

// Moves through screens and reads what the headless audio recorded: the loop now playing, its
// volume and the list of loops started. The first fixture launches the game's own scenes from Main
// to Home, and its tests go on from there to the run, the result or the settings. The second
// writes tiny scenes to try a missing loop, a screen without one and a very short visit. A change
// of screen reaches the music over some frames, so the tests step before they read the loop, while
// a new volume and switching off are read at once.
class Music : public EngineTest {
protected:
    void SetUp() override {
        platform.setStore(&store);
        EngineTest::SetUp();
        // Tests that wipe the store and start again have to set this again before they launch.
        Settings::isCCPA_GDPR(true);
    }
    // The cast cuts off the fraction, so the added half rounds to the nearest frame: 2 seconds
    // give 120.5 and so 120 steps.
    void seconds(float s) { step(int(s * 60.f + 0.5f)); }
    bool loaded(const char* scene) { return world().findScene(scene) != nullptr; }
    /// From the start-up screen to the home screen over a waiting run, as a launch goes.
    void launch() {
        world().loadScene("Main");
        // Gives up after 900 steps, 15 seconds at 60 a second, and stops as soon as the home
        // screen is there.
        for (int i = 0; i < 60 * 15 && !loaded("Home"); ++i) step();
        // A fatal assertion leaves only this helper, not the test that called it, which is why
        // callers ask HasFatalFailure() before they go on.
        ASSERT_TRUE(loaded("Home")) << "the game did not reach the home screen";
        seconds(1.f);
    }
    // In order of starting, repeats included, so a loop that was started again shows up twice.
    Names started() const {
        Names names;
        for (const auto& m : platform.audio.musicStarted) names.push_back(m.name);
        return names;
    }
    const std::string& playing() const { return platform.audio.music; }

    platform::SqliteStore store;
};

TEST_F(Music, TheHomeScreenPlaysTheCalmLoopAndARunTheLivelyOne) {
    launch();
    if (HasFatalFailure()) return;
    // The run is set up a frame or two before the home screen covers it: its loop never
    // starts under the home screen.
    EXPECT_EQ(started(), Names{"home"});
    Gameplay::Instance->Play();
    seconds(1.f);
    EXPECT_FALSE(loaded("Home"));
    EXPECT_EQ(playing(), "run");
    Gameplay::Instance->ChangeState(Gameplay::GameState::Lose);
    for (int i = 0; i < 120 && !loaded("Result"); ++i) step();
    seconds(1.f);
    EXPECT_EQ(playing(), "home") << "the result screen is not the run";
    // The whole history, not just the current loop: a needless restart between screens would add a
    // fourth name.
    EXPECT_EQ(started(), (Names{"home", "run", "home"}));
    EXPECT_EQ(logs.count(LogLevel::Error), 0);
}

TEST_F(Music, PlaysAtTheStoredVolumeHeldToItsRange) {
    struct Case {
        float stored;
        float heard;
    } cases[] = {{0.4f, 0.4f}, {0.f, 0.f}, {-1.f, 0.f}, {3.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // SetUp runs once for the whole test, so each case wipes the store and starts anew by
        // itself.
        store.deleteAll();
        start();
        Settings::isCCPA_GDPR(true);
        // Written straight to the store, so a value out of range is there to be met on reading: 3
        // must be heard as 1, and -1 as 0.
        store.setFloat("musicVolume", c.stored);
        launch();
        if (HasFatalFailure()) return;
        EXPECT_EQ(playing(), "home") << "a silent volume still keeps the loop going";
        EXPECT_FLOAT_EQ(platform.audio.musicVolume, c.heard);
    }
}

TEST_F(Music, FollowsANewVolumeAndItsSwitchAtOnce) {
    launch();
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(platform.audio.musicVolume, 1.f) << "a fresh install plays at full volume";
    Settings::musicVolume(0.7f);
    EXPECT_FLOAT_EQ(platform.audio.musicVolume, 0.7f) << "no frame needed";
    UserSettings::Instance()->MusicOn(false);
    EXPECT_EQ(playing(), "");
    seconds(2.f);
    EXPECT_EQ(playing(), "") << "the switch keeps it off";
    UserSettings::Instance()->MusicOn(true);
    // Switching off was checked without a frame in between; switching on is given one before the
    // loop is expected back.
    step();
    EXPECT_EQ(playing(), "home");
    EXPECT_FLOAT_EQ(platform.audio.musicVolume, 0.7f);
}

TEST_F(Music, TheSwitchStoredOffKeepsEveryScreenSilent) {
    // A negative number has to count as off just as 0 does.
    for (int off : {0, -3}) {
        SCOPED_TRACE(off);
        store.deleteAll();
        start();
        Settings::isCCPA_GDPR(true);
        store.setInt("MusicOn", off);
        launch();
        if (HasFatalFailure()) return;
        Gameplay::Instance->Play();
        seconds(1.f);
        // Stricter than asking what plays now: a loop started and stopped again a moment later
        // would still be in this list.
        EXPECT_TRUE(platform.audio.musicStarted.empty());
    }
}

TEST_F(Music, GoesOnAcrossTheSettingsScreenAndFollowsItsSliderWhileItMoves) {
    launch();
    if (HasFatalFailure()) return;
    world().loadScene("SettingsScene");
    seconds(1.f);
    const std::string slider = "SettingsCanvas/SafeArea/Panel/Music/Slider";
    auto centre = platform::headless::widgetCentre(world(), slider, engine->input().screenSize());
    ASSERT_TRUE(centre);
    auto* control = platform::headless::findObjectByPath(world(), slider)
                        ->getComponent<engine::ui::Slider>();
    // Held from the middle to the far left: every step of the slider is heard as it is made.
    platform.input.hold(*centre);
    step();
    float last = platform.audio.musicVolume;
    for (int i = 1; i <= 8; ++i) {
        // Moves left by eighths of the centre's x: at i = 2 three quarters of it are left, and at
        // i = 8 the finger is at x = 0, where the volume must have come down to 0.
        platform.input.hold({centre->x * (1.f - float(i) / 8.f), centre->y});
        step();
        // Compared with the slider's own value, so the test needs no knowledge of where its track
        // begins and ends.
        EXPECT_FLOAT_EQ(platform.audio.musicVolume, control->value()) << "step " << i;
        // Equal is allowed, since a finger already past the end of the track changes nothing more.
        EXPECT_LE(platform.audio.musicVolume, last);
        last = platform.audio.musicVolume;
    }
    platform.input.release();
    step();
    EXPECT_FLOAT_EQ(platform.audio.musicVolume, 0.f);
    ASSERT_TRUE(tap("SettingsCanvas/SafeArea/Close"));
    for (int i = 0; i < 600 && !loaded("Home"); ++i) step();
    seconds(1.f);
    EXPECT_EQ(playing(), "home");
    EXPECT_EQ(started(), Names{"home"}) << "the loop went on, never started again";
}

TEST_F(Music, EveryScreensLoopIsThere) {
    const std::filesystem::path content = RUNNER_CONTENT_DIR;
    int cues = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content / "Scenes")) {
        std::ifstream in(entry.path());
        nlohmann::json scene = nlohmann::json::parse(in);
        // Looks at root objects only. The scene is not const, so a file without "roots" gets a
        // null there and the loop runs zero times.
        for (const auto& root : scene["roots"])
            for (const auto& component : root.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "SceneMusic") {
                    ++cues;
                    std::string loop = component.value("loop", "");
                    EXPECT_TRUE(std::filesystem::exists(content / "Music" / (loop + ".ogg")))
                        << entry.path().filename() << " names '" << loop << "'";
                }
    }
    // Without a lower bound the test would pass even if it found no cue at all.
    EXPECT_GE(cues, 2) << "the home screen and the run each name their loop";
}

class MusicOfScreens : public EngineTest {
protected:
    void SetUp() override {
        content.write("Music/calm.ogg", "loop");
        // A and C share a loop that exists, while B names one that has no file. In the format
        // string doubled braces stand for single ones, so only the two {} are filled in.
        for (auto [scene, loop] : {std::pair{"A", "calm"}, {"B", "nothing"}, {"C", "calm"}})
            content.write(std::string("Scenes/") + scene + ".json",
                          fmt::format(R"({{"roots": [{{"name": "{}", "components":
                                         [{{"type": "SceneMusic", "loop": "{}"}}]}}]}})",
                                      scene, loop));
        content.write("Scenes/Quiet.json", R"({"roots": [{"name": "Quiet"}]})");
        start(content.root());
    }
    void seconds(float s) { step(int(s * 60.f + 0.5f)); }
    TempContent content;
};

TEST_F(MusicOfScreens, AScreenNamingNoLoopOrAMissingOneLeavesTheMusicAsItIs) {
    world().loadScene("A");
    seconds(0.5f);
    ASSERT_EQ(platform.audio.music, "calm");
    world().loadScene("Quiet");
    seconds(1.f);
    EXPECT_EQ(platform.audio.music, "calm");
    world().loadScene("B", engine::LoadMode::Additive);
    seconds(2.f);
    EXPECT_EQ(platform.audio.music, "calm");
    // B stays up for 120 frames and the error may come once, so a failed loop must not be tried
    // again every frame.
    EXPECT_EQ(logs.count(LogLevel::Error, "Music/nothing not exist"), 1) << "logged once";
    world().loadScene("C");
    seconds(1.f);
    EXPECT_EQ(platform.audio.musicStarted.size(), 1u) << "the same loop goes on";
}

TEST_F(MusicOfScreens, AScreenShownForLessThanAMomentIsNotHeard) {
    world().loadScene("A");
    seconds(0.5f);
    world().loadScene("B", engine::LoadMode::Additive);
    // Three frames are too few for the change to be acted on; left up for two seconds, the same
    // screen does log its error.
    step(3);
    world().loadScene("A");
    seconds(1.f);
    EXPECT_EQ(logs.count(LogLevel::Error), 0) << "the missing loop was never looked for";
    EXPECT_EQ(platform.audio.musicStarted.size(), 1u);
}

}  // namespace
