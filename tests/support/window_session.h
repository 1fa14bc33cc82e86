#pragma once
// The game in the real window on the offscreen video driver with the dummy sound driver,
// driven by SDL events through the window's own event handling: mouse clicks and drags on
// widgets, keys, window events. Frames are a fixed 1/60 s, so that a session runs as fast as
// the software renderer draws.

#include "core/character.h"
#include "core/gameplay.h"
#include "harness/bot/run_bot.h"
#include "platform/common/sqlite_store.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/sdl_video.h"
#include "platform/headless/widget_path.h"
#include "platform/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace testing_support {

class WindowSession : public ::testing::Test {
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
        configure(options);
        desktop = platform::desktop::DesktopPlatform::open(options, why);
        if (!desktop) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
        store = std::make_unique<platform::SqliteStore>(dir / "store.db");
    }
    void TearDown() override {
        engine.reset();
        desktop.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
    /// A session's own window, sound or ad settings, before the window opens.
    virtual void configure(platform::desktop::DesktopPlatform::Options&) {}

    /// Starts the game as a launch does; `settle` changes the engine's settings first.
    void launch(const std::function<void(engine::Engine&)>& settle = {}) {
        engine::Services services = desktop->services(store.get());
        services.frameClock = [] { return 1.f / 60.f; };
        engine = std::make_unique<engine::Engine>(services);
        if (settle) settle(*engine);
        ASSERT_TRUE(desktop->attach(*engine));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine->world().loadScene("Main");
    }
    /// Launches and agrees to the terms: the home screen is up.
    void launchToHome(const std::function<void(engine::Engine&)>& settle = {}) {
        launch(settle);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(click("ConsentCanvas/Card/Agree", 15.f)) << "no consent screen";
        ASSERT_TRUE(waitForScene("Home"));
        frame();
    }

    void frame() {
        ASSERT_TRUE(desktop->pumpEvents(*engine));
        engine->step();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Frames for `seconds` of game time.
    void wait(float seconds) { frames(int(seconds * 60.f)); }
    bool shown(const std::string& path) {
        return platform::headless::findObjectByPath(engine->world(), path) != nullptr;
    }
    bool loaded(const char* scene) { return engine->world().findScene(scene) != nullptr; }
    /// Steps until `done` holds, at most `seconds` of frames.
    template <class Done>
    bool waitFor(Done done, float seconds) {
        for (int i = 0; i < int(seconds * 60.f); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool waitForScene(const char* scene, float seconds = 30.f) {
        return waitFor([&] { return loaded(scene); }, seconds);
    }
    /// Waits for the loading overlay that holds the pointer after a screen change to go.
    bool settle() {
        return waitFor(
            [&] { return !shown("LoadingPanel/Shield") && !shown("LoadingPanel/Loading"); }, 5.f);
    }
    std::optional<engine::Vec2> centre(const std::string& path) {
        return platform::headless::widgetCentre(engine->world(), path,
                                                engine->input().screenSize());
    }

    /// A picture position (pixels, origin bottom left) as a window position.
    SDL_Point windowPoint(engine::Vec2 p) {
        engine::Vec2 window = desktop->window().windowSize();
        engine::Vec2 drawable = desktop->window().drawableSize();
        engine::Vec2 scale = window / drawable;
        return {int(p.x * scale.x), int((drawable.y - p.y) * scale.y)};
    }
    void mouse(Uint32 type, engine::Vec2 at) {
        SDL_Point p = windowPoint(at);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        SDL_PushEvent(&e);
    }
    /// Presses and releases the mouse at `at` (picture pixels).
    void press(engine::Vec2 at) {
        mouse(SDL_MOUSEMOTION, at);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        frame();
        mouse(SDL_MOUSEBUTTONUP, at);
        frame();
        frame();
    }
    /// Presses and releases the mouse over the widget at `path` once it is shown.
    bool click(const std::string& path, float within = 10.f) {
        if (!waitFor([&] { return shown(path); }, within)) return false;
        auto at = centre(path);
        if (!at) return false;
        press(*at);
        return true;
    }
    /// Holds the mouse down at `from`, moves it to `to` over a few frames and lets go.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        mouse(SDL_MOUSEMOTION, from);
        mouse(SDL_MOUSEBUTTONDOWN, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            mouse(SDL_MOUSEMOTION, from + (to - from) * (float(i) / float(steps)));
            frame();
        }
        mouse(SDL_MOUSEBUTTONUP, to);
        frame();
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    /// A key pressed and let go in the next frame.
    void press(SDL_Keycode sym) {
        key(sym, true);
        frame();
        key(sym, false);
        frame();
    }
    void windowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        SDL_PushEvent(&e);
    }

    bool adUp() { return desktop->videoAds().overlay() != nullptr; }
    /// Plays the run in progress to its result screen with the keys the bot would press (or
    /// none), letting every ad that comes up run out and going on past a jump offer that has
    /// no video to show.
    bool playToResult(bool steer = true) {
        bot::RunBot bot;
        const std::pair<engine::Key, SDL_Keycode> keys[] = {{engine::Key::Left, SDLK_LEFT},
                                                            {engine::Key::Right, SDLK_RIGHT},
                                                            {engine::Key::Space, SDLK_SPACE}};
        bool held[3] = {};
        auto letGo = [&] {
            for (int k = 0; k < 3; ++k)
                if (std::exchange(held[k], false)) key(keys[k].second, false);
        };
        for (int i = 0; i < 60 * 120; ++i) {
            if (loaded("Result")) return true;
            if (adUp()) {
                ++adsDuringRun;
                letGo();
                waitFor([&] { return !adUp(); }, 30.f);
                continue;
            }
            if (shown("Canvas/SetTimeScale")) {
                letGo();
                if (!click("Canvas/SetTimeScale")) return false;
                continue;
            }
            if (steer) {
                engine::InputState wanted;
                bot.Steer(wanted);
                for (int k = 0; k < 3; ++k) {
                    bool down = wanted.keyHeld[size_t(keys[k].first)];
                    if (down != held[k]) key(keys[k].second, down);
                    held[k] = down;
                }
            }
            frame();
        }
        return false;
    }

    Gameplay* game() { return Gameplay::Instance; }
    /// Her sideways place on the road.
    float offset() { return game()->character->Head()->transform().localPosition().x; }
    bool running() { return game() && game()->IsPlaying(); }

    TempDir dir;
    std::unique_ptr<platform::desktop::DesktopPlatform> desktop;
    std::unique_ptr<platform::SqliteStore> store;
    std::unique_ptr<engine::Engine> engine;
    int adsDuringRun = 0;
};

}  // namespace testing_support
