// The desktop window's life: focus and minimising pause and resume the engine, closing quits
// it with its quit notices. Runs on the offscreen video driver.

#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/sdl_video.h"
#include "platform/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Writes to a list the test owns, which outlives the object.
struct Notices : engine::Component {
    std::vector<std::string>* seen = nullptr;
    void onPause(bool paused) override { seen->push_back(paused ? "pause" : "resume"); }
    void onQuit() override { seen->push_back("quit"); }
};

// Leaves the event in SDL's queue, where it has no effect until pumpEvents or run takes it out.
// The zeroed struct means fields not set here, such as the window id, are 0.
void pushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    SDL_PushEvent(&e);
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string why;
        // A machine without the video driver or OpenGL skips the tests instead of failing them;
        // TearDown still runs then, with the pointers possibly null.
        if (!platform::desktop::openOffscreenVideo(why)) GTEST_SKIP() << "no video: " << why;
        platform::desktop::DesktopPlatform::Options options;
        options.window.hidden = true;
        options.contentRoot = RUNNER_CONTENT_DIR;
        options.dataFolder = dir.path();
        desktop = platform::desktop::DesktopPlatform::open(options, why);
        if (!desktop) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
        engine = std::make_unique<engine::Engine>(desktop->services(nullptr));
        ASSERT_TRUE(desktop->attach(*engine));
        engine->world().createObject("Probe")->addComponent<Notices>()->seen = &seen;
        // Opening the window can queue events of its own. They are dropped so that the tests see
        // just the ones they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The engine goes first because it uses services that belong to the desktop. Resetting it
        // here also ends the probe while its list is alive: seen is declared last, so it would
        // otherwise be destroyed before the engine.
        engine.reset();
        desktop.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::desktop::DesktopPlatform> desktop;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> seen;
};

TEST_F(DesktopWindow, LosingFocusOrBeingMinimisedPausesUntilTheWindowIsBack) {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(desktop->pumpEvents(*engine));
    EXPECT_TRUE(desktop->paused());
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Focus returns while the window is still minimised, so regaining focus must not resume by
    // itself.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(desktop->pumpEvents(*engine));
    EXPECT_TRUE(desktop->paused()) << "still minimised";
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(desktop->pumpEvents(*engine));
    EXPECT_FALSE(desktop->paused());
    // Two reasons to pause overlap, yet the component hears one pause and one resume.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(DesktopWindow, ClosingTheWindowQuitsWithTheQuitNotices) {
    engine->step();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit is queued before run is called, because run holds the thread until the engine has
    // quit.
    SDL_PushEvent(&quit);
    desktop->run(*engine);
    EXPECT_TRUE(engine->hasQuit());
    EXPECT_EQ(seen, (std::vector<std::string>{"quit"}));
}

}  // namespace
