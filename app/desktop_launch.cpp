#include "app/desktop_launch.h"

#include "app/bot_input.h"
#include "app/skin_stage.h"

#include "harness/run_session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "meta/settings.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/desktop_reminders.h"
#include "platform/desktop/offscreen_canvas.h"
#include "platform/desktop/sdl_video.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/run_store.h"
#include "services/debug_tools.h"

#include <charconv>
#include <iostream>

namespace {

// Frames drawn ahead of a picture, so that the particles have run in.
constexpr int kWarmFrames = 45;

std::unique_ptr<engine::Engine> makeEngine(const EngineSetup& setup, engine::Services services,
                                           const std::filesystem::path& dataFolder) {
    engine::EngineOptions options;
    options.contentRoot = setup.content;
    options.seed = setup.seed;
    auto e = std::make_unique<engine::Engine>(std::move(services), options);
    e->app().setPersistentDataPath(dataFolder);
    if (!setup.settings.empty()) e->app().load(setup.settings);
    return e;
}

/// Quits `e` once `seconds` of its frames' time have passed.
void closeAfter(engine::Engine& e, double seconds) {
    e.addStageHook(engine::Stage::EndOfFrame, [&e, seconds] {
        if (e.time().realtimeSinceStartup() >= seconds) e.quit();
    });
}

/// The app's name as its settings give it, before an engine reads them.
std::string displayNameOf(const EngineSetup& setup) {
    engine::AppInfo app;
    app.load(setup.content / "Settings.json");
    if (!setup.settings.empty()) app.load(setup.settings);
    return app.displayName();
}

}  // namespace

WindowOutcome playInWindow(const EngineSetup& setup, engine::KeyValueStore& store,
                           const std::filesystem::path& dataFolder, std::string& why,
                           const DesktopExtras& extras) {
    if (!platform::desktop::openDisplay(why)) return WindowOutcome::NoDisplay;
    platform::desktop::DesktopPlatform::Options options;
    options.contentRoot = setup.content;
    options.dataFolder = dataFolder;
    options.debugOverlay = extras.debug;
    auto desktop = platform::desktop::DesktopPlatform::open(options, why);
    if (!desktop) return WindowOutcome::NoDisplay;
    WindowOutcome outcome = WindowOutcome::Failed;
    {
        platform::desktop::DesktopReminders reminders(
            dataFolder, extras.openedFromNotification, displayNameOf(setup),
            platform::desktop::DbusNotifier::sessionBusAddress());
        engine::Services services = desktop->services(&store);
        services.notifications = reminders.service();
        auto e = makeEngine(setup, services, dataFolder);
        reminders.attach(*e);
        if (extras.maxSeconds) closeAfter(*e, *extras.maxSeconds);
        if (desktop->attach(*e)) {
            if (extras.debug) EnableDebugTools();
            e->world().loadScene("Main");
            desktop->run(*e);
            outcome = WindowOutcome::Played;
        } else {
            why = "the graphics driver cannot draw the game";
        }
    }
    return outcome;
}

int takeScreenshot(const EngineSetup& setup, const ScreenshotRequest& request) {
    platform::headless::RunStore store;
    platform::headless::HeadlessPlatform headless;
    headless.setStore(&store.store());
    auto e = makeEngine(setup, headless.services(), store.folder());
    engine::Vec2 size{float(request.width), float(request.height)};
    e->input().mutableState().screenSize = size;

    std::string why;
    auto canvas = platform::desktop::OffscreenCanvas::open(*e, why);
    if (!canvas) {
        std::cerr << "No OpenGL 3.3 context for the picture: " << why << std::endl;
        return 3;
    }
    if (request.debug) {
        if (!canvas->showOverlay(why)) std::cerr << "No debug overlay: " << why << std::endl;
        EnableDebugTools();
    }
    // A fresh store stands for a player who has consented, so that runs can start.
    Settings::isCCPA_GDPR(true);
    int frames = std::max(request.frames, 1);
    auto frame = [&](int i, auto&& stepOnce) {
        stepOnce();
        // Earlier frames are only followed: cheap, and the sparks still in the air at the
        // pictured frame are all there.
        if (i >= frames - kWarmFrames && i < frames - 1)
            canvas->draw(size);
        else if (i < frames - 1)
            canvas->follow();
    };
    if (request.level) {
        // A run as a player plays it: the shipped levels ask for steering.
        bot::RunBot bot;
        headless.input.script = botInput(bot);
        RunSession session(request.level, request.maxSeconds, StartupScreen::KeepItsWait);
        bool running = true;
        for (int i = 0; i < frames; ++i)
            frame(i, [&] {
                // Past the end of the run the screens after it go on.
                if (running)
                    running = session.step();
                else
                    e->step();
            });
    } else if (request.skin) {
        if (!stageSkinPreview(*request.skin, why)) {
            std::cerr << "No preview picture: " << why << "." << std::endl;
            return 1;
        }
        for (int i = 0; i < frames; ++i) frame(i, [&] { e->step(); });
        return canvas->capture(size, request.file, true) ? 0 : 1;
    } else {
        // The boot scene first, as the game starts; then the scene asked for over it.
        e->world().loadScene("Main");
        if (request.scene && *request.scene != "Main") e->world().loadScene(*request.scene);
        for (int i = 0; i < frames; ++i) frame(i, [&] { e->step(); });
    }
    if (!canvas->capture(size, request.file)) return 1;
    return 0;
}

bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 16 && out <= 8192;
    };
    std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}
