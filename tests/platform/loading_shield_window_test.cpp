// The way into the shop and back in the real window (offscreen video driver, SDL mouse
// events): while the loading overlay keeps clicks off the new screen its indicator turns, and
// a click then changes nothing; once it has gone the same click works.

#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/sdl_video.h"
#include "platform/headless/widget_path.h"
#include "platform/temp_dir.h"
#include "platform/common/sqlite_store.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::headless::findObjectByPath;

constexpr const char* kIndicator = "LoadingPanel/Shield/Spinner";

class ShieldInTheWindow : public ::testing::Test {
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
    bool shown(const std::string& path) { return findObjectByPath(engine->world(), path) != nullptr; }
    bool loaded(const char* scene) { return engine->world().findScene(scene) != nullptr; }
    template <class Done>
    bool waitFor(Done done, float seconds) {
        for (int i = 0; i < int(seconds * 60.f); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void mouse(Uint32 type, engine::Vec2 at) {
        engine::Vec2 window = desktop->window().windowSize();
        engine::Vec2 drawable = desktop->window().drawableSize();
        SDL_Event e{};
        e.type = type;
        int x = int(at.x * window.x / drawable.x), y = int((drawable.y - at.y) * window.y / drawable.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    /// Clicks the middle of the widget at `path` once it is shown.
    bool click(const std::string& path) {
        if (!waitFor([&] { return shown(path); }, 10.f)) return false;
        auto at = platform::headless::widgetCentre(engine->world(), path, engine->input().screenSize());
        if (!at) return false;
        mouse(SDL_MOUSEMOTION, *at);
        mouse(SDL_MOUSEBUTTONDOWN, *at);
        frame();
        mouse(SDL_MOUSEBUTTONUP, *at);
        frame();
        frame();
        return true;
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::desktop::DesktopPlatform> desktop;
    std::unique_ptr<platform::SqliteStore> store;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(ShieldInTheWindow, ClicksHeldOffByTheShieldAreExplainedByTheIndicator) {
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree"));
    ASSERT_TRUE(click("HomeCanvas/Shop"));
    ASSERT_TRUE(waitFor([&] { return loaded("Shop"); }, 2.f));
    EXPECT_TRUE(shown(kIndicator)) << "the shop opens behind the shield with nothing that says so";

    // BACK, clicked while the indicator turns, does nothing.
    ASSERT_TRUE(click("ShopCanvas/Close"));
    EXPECT_TRUE(shown(kIndicator));
    ASSERT_TRUE(waitFor([&] { return !shown(kIndicator); }, 2.f));
    EXPECT_TRUE(loaded("Shop"));

    // Clicked once it has gone, BACK leads home behind the shield again.
    ASSERT_TRUE(click("ShopCanvas/Close"));
    ASSERT_TRUE(waitFor([&] { return loaded("Home"); }, 2.f));
    EXPECT_TRUE(shown(kIndicator));
    ASSERT_TRUE(click("HomeCanvas/Settings"));
    EXPECT_FALSE(loaded("SettingsScene")) << "the gear was clicked through the shield";
    ASSERT_TRUE(waitFor([&] { return !shown(kIndicator); }, 2.f));
    ASSERT_TRUE(click("HomeCanvas/Settings"));
    EXPECT_TRUE(waitFor([&] { return loaded("SettingsScene"); }, 1.f));
}

}  // namespace
