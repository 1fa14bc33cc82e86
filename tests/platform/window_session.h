#pragma once
// The game in the real window on the offscreen video driver with the dummy sound driver,
// driven by SDL events through the window's own event handling: mouse clicks on widgets,
// keys, window events. Frames are a fixed 1/60 s.

#include "core/character.h"
#include "core/gameplay.h"
#include "platform/common/sqlite_store.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/sdl_video.h"
#include "platform/headless/widget_path.h"
#include "platform/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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

    /// Starts the game as a launch does and agrees to the terms: the home screen is up.
    void launchToHome() {
        engine::Services services = desktop->services(store.get());
        services.frameClock = [] { return 1.f / 60.f; };
        engine = std::make_unique<engine::Engine>(services);
        ASSERT_TRUE(desktop->attach(*engine));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine->world().loadScene("Main");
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
    bool shown(const std::string& path) {
        return platform::headless::findObjectByPath(engine->world(), path) != nullptr;
    }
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
        return waitFor([&] { return engine->world().findScene(scene) != nullptr; }, seconds);
    }

    /// A picture position (pixels, origin bottom left) as a window position.
    SDL_Point windowPoint(engine::Vec2 p) {
        engine::Vec2 window = desktop->window().windowSize();
        engine::Vec2 drawable = desktop->window().drawableSize();
        engine::Vec2 scale = window / drawable;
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
        auto centre =
            platform::headless::widgetCentre(engine->world(), path, engine->input().screenSize());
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

    Gameplay* game() { return Gameplay::Instance; }
    /// Her sideways place on the road.
    float offset() { return game()->character->Head()->transform().localPosition().x; }
    bool running() { return game() && game()->IsPlaying(); }

    TempDir dir;
    std::unique_ptr<platform::desktop::DesktopPlatform> desktop;
    std::unique_ptr<platform::SqliteStore> store;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
