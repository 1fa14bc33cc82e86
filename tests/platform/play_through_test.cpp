// A person's session in the real window, on the offscreen video driver with the dummy sound
// driver: the mouse clicks through consent, the home screen, the settings screen and the
// result screens, and the arrow keys and space (pressed as the bot would) steer the runs, all
// as SDL events through the window's own event handling. Frames are a fixed 1/60 s so that
// the session runs as fast as the software renderer draws.

#include "harness/bot/run_bot.h"
#include "engine/ui/slider.h"
#include "meta/profile.h"
#include "meta/user_data.h"
#include "platform/common/sqlite_store.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/sdl_video.h"
#include "platform/headless/widget_path.h"
#include "platform/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::headless::findObjectByPath;

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        if (!platform::desktop::openOffscreenVideo(why)) GTEST_SKIP() << "no video: " << why;
        platform::desktop::DesktopPlatform::Options options;
        options.window.hidden = true;
        options.window.width = 180;
        options.window.height = 320;
        options.contentRoot = RUNNER_CONTENT_DIR;
        options.dataFolder = dir.path();
        desktop = platform::desktop::DesktopPlatform::open(options, why);
        if (!desktop) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
        store = std::make_unique<platform::SqliteStore>(dir / "store.db");
    }
    /// Starts the game as a launch does.
    void launch() {
        engine::Services services = desktop->services(store.get());
        services.frameClock = [] { return 1.f / 60.f; };
        engine = std::make_unique<engine::Engine>(services);
        ASSERT_TRUE(desktop->attach(*engine));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine->world().loadScene("Main");
    }
    void TearDown() override {
        engine.reset();
        desktop.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }

    void frame() {
        ASSERT_TRUE(desktop->pumpEvents(*engine));
        engine->step();
    }
    bool shown(const std::string& path) {
        return findObjectByPath(engine->world(), path) != nullptr;
    }
    /// Steps until `done` holds, at most `seconds` of game time.
    template <class Done>
    bool waitFor(Done done, float seconds) {
        for (int i = 0; i < int(seconds * 60.f); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool waitForScene(const char* scene, float seconds = 30.f) {
        return waitFor([&] { return engine->world().findScene(scene) != nullptr; }, seconds);
    }

    /// A picture position (pixels, origin bottom left) as a window position.
    SDL_Point windowPoint(engine::Vec2 p) {
        engine::Vec2 window = desktop->window().windowSize();
        engine::Vec2 scale = window / desktop->window().drawableSize();
        engine::Vec2 drawable = desktop->window().drawableSize();
        return {int(p.x * scale.x), int((drawable.y - p.y) * scale.y)};
    }
    void mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }
    /// Presses and releases the mouse over the widget at `path` once it is shown.
    bool click(const std::string& path, float within = 10.f) {
        if (!waitFor([&] { return shown(path); }, within)) return false;
        auto centre = platform::headless::widgetCentre(engine->world(), path,
                                                       engine->input().screenSize());
        if (!centre) return false;
        SDL_Point at = windowPoint(*centre);
        mouse(SDL_MOUSEMOTION, at);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        frame();
        mouse(SDL_MOUSEBUTTONUP, at);
        frame();
        frame();
        return true;
    }
    /// Holds the mouse down at `from`, moves it to `to` over a few frames and lets go.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames = 10) {
        mouse(SDL_MOUSEMOTION, windowPoint(from));
        mouse(SDL_MOUSEBUTTONDOWN, windowPoint(from));
        frame();
        for (int i = 1; i <= frames; ++i) {
            mouse(SDL_MOUSEMOTION, windowPoint(from + (to - from) * (float(i) / float(frames))));
            frame();
        }
        mouse(SDL_MOUSEBUTTONUP, windowPoint(to));
        frame();
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    /// Plays the run in progress to its result screen with the keys the bot would press.
    bool steerToResult() {
        bot::RunBot bot;
        const std::pair<engine::Key, SDL_Keycode> keys[] = {{engine::Key::Left, SDLK_LEFT},
                                                            {engine::Key::Right, SDLK_RIGHT},
                                                            {engine::Key::Space, SDLK_SPACE}};
        bool held[3] = {};
        for (int i = 0; i < 60 * 120; ++i) {
            if (engine->world().findScene("Result")) return true;
            // With no video to show, the jump offer's overlay holds the run until clicked.
            if (shown("Canvas/SetTimeScale")) {
                for (bool& h : held) h = false;
                for (auto [k, sym] : keys) key(sym, false);
                if (!click("Canvas/SetTimeScale")) return false;
                continue;
            }
            engine::InputState wanted;
            bot.Steer(wanted);
            for (int k = 0; k < 3; ++k) {
                bool down = wanted.keyHeld[size_t(keys[k].first)];
                if (down != held[k]) key(keys[k].second, down);
                held[k] = down;
            }
            frame();
        }
        return false;
    }
    /// From the home screen: a press on the road starts the run, which is then played to
    /// its result; the result screen's button leads back home.
    void playOneLevel(int level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(waitForScene("Home"));
        EXPECT_EQ(Profile::Instance()->Level(), level);
        frame();
        // The rating prompt of level 8 is answered first (three stars: no store page).
        const std::string card = "RatePrompt/Content/Card/";
        if (shown(card + "Send")) {
            ASSERT_TRUE(click(card + "Stars/Star3"));
            ASSERT_TRUE(click(card + "Send"));
            EXPECT_FALSE(shown(card + "Send"));
        }
        engine::Vec2 screen = engine->input().screenSize();
        drag(screen * engine::Vec2{0.5f, 0.3f}, screen * engine::Vec2{0.5f, 0.3f}, 2);
        ASSERT_TRUE(waitFor([&] { return engine->world().findScene("Home") == nullptr; }, 1.f))
            << "pressing the road does not start the run";
        ASSERT_TRUE(steerToResult()) << "the run did not end";
        // The collect button grows in two seconds after the screen opens.
        waitFor([] { return false; }, 3.f);
        ASSERT_TRUE(click("ResultCanvas/Win/Collect", 15.f)) << "the run was not won";
        ASSERT_TRUE(waitFor([&] { return engine->world().findScene("Result") == nullptr; }, 10.f));
        leaveRewardRooms();
    }
    /// A full skin bar opens the skin offer, three keys the chest room: both are left with
    /// the mouse, the chests opened first.
    void leaveRewardRooms() {
        frame();
        if (engine->world().findScene("RewardSkin")) {
            roomsVisited.push_back("RewardSkin");
            ASSERT_TRUE(click("RewardCanvas/Skip", 5.f));
            ASSERT_TRUE(waitFor([&] { return !engine->world().findScene("RewardSkin"); }, 5.f));
            frame();
        }
        if (engine->world().findScene("ChestRoom")) {
            roomsVisited.push_back("ChestRoom");
            for (int n = 1; n <= 3; ++n)
                ASSERT_TRUE(click("ChestCanvas/Chests/Chest" + std::to_string(n), 5.f));
            ASSERT_TRUE(click("ChestCanvas/Close", 5.f)) << "no way out of the chest room";
            // The way out shows the loading indicator, which holds the pointer while shown.
            waitFor([&] { return false; }, 0.5f);
            ASSERT_TRUE(waitFor([&] { return !shown("LoadingPanel/Loading"); }, 6.f));
        }
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::desktop::DesktopPlatform> desktop;
    std::unique_ptr<platform::SqliteStore> store;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> roomsVisited;
};

TEST_F(PlayThrough, AFreshPlayerClicksThroughConsentAndPlaysLevelsInARowWithSound) {
    launch();
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree", 15.f)) << "no consent screen";
    for (int level = 1; level <= 2; ++level) {
        playOneLevel(level);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(waitForScene("Home"));
    EXPECT_EQ(Profile::Instance()->Level(), 3);
    EXPECT_GT(desktop->audio().started(), 20) << "the runs were silent";
}

TEST_F(PlayThrough, LevelsSevenAndEightGoOnPastTheJumpOfferTheChestRoomAndTheRatingPrompt) {
    // A player on level 7 with three keys: its jump offer has no video to show, the keys
    // open the chest room after it, and level 8 asks for a rating on the home screen.
    UserData data;
    data.level = 7;
    data.keyAmount = 3;
    data.firstOpen = false;
    store->setString(Profile::SAVE_NAME, data.ToJson());
    launch();
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree", 15.f));
    playOneLevel(7);
    if (HasFatalFailure()) return;
    playOneLevel(8);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForScene("Home"));
    EXPECT_EQ(Profile::Instance()->Level(), 9);
    EXPECT_NE(std::find(roomsVisited.begin(), roomsVisited.end(), "ChestRoom"), roomsVisited.end());
    EXPECT_EQ(store->getInt("RATE_SHOWED_KEY", 0), 1) << "the rating prompt was not answered";
}

TEST_F(PlayThrough, TheSettingsScreenWorksWithTheMouse) {
    launch();
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree", 15.f));
    ASSERT_TRUE(click("HomeCanvas/Settings", 15.f)) << "no gear on the home screen";
    ASSERT_TRUE(waitForScene("SettingsScene", 2.f));
    const std::string panel = "SettingsCanvas/SafeArea/Panel/";
    ASSERT_TRUE(waitFor([&] { return shown(panel + "Sound/Slider"); }, 2.f));
    frame();
    // Dragging the sound slider's handle to the left end turns the sound down.
    engine::GameObject* slider = findObjectByPath(engine->world(), panel + "Sound/Slider");
    ASSERT_NE(slider, nullptr);
    auto centre = platform::headless::widgetCentre(engine->world(), panel + "Sound/Slider/Handle",
                                                   engine->input().screenSize());
    auto track = platform::headless::widgetCentre(engine->world(), panel + "Sound/Slider",
                                                  engine->input().screenSize());
    ASSERT_TRUE(centre && track);
    drag(*centre, {0.f, track->y});
    EXPECT_LT(slider->getComponent<engine::ui::Slider>()->value(), 0.05f);
    EXPECT_LT(store->getFloat("soundVolume", 1.f), 0.05f);
    // The vibration switch flips with a click.
    bool vibrationOn = shown(panel + "Vibration/Switch/On");
    ASSERT_TRUE(click(panel + "Vibration/Switch"));
    EXPECT_NE(shown(panel + "Vibration/Switch/On"), vibrationOn);
    ASSERT_TRUE(click("SettingsCanvas/SafeArea/Close"));
    EXPECT_TRUE(waitForScene("Home", 3.f)) << "closing did not lead back home";
}

}  // namespace
