// The runner program: command line, and the wiring of a backend to the game.

#include "app/desktop_launch.h"
#include "app/summary_json.h"
#include "core/run_session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "meta/settings.h"
#include "meta/user_data.h"
#include "platform/common/user_data_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/run_store.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>

namespace {

constexpr const char* kAppFolder = "wealth-run";

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<int> level;
    uint64_t seed = 0x5eed;
    float maxSeconds = 600.f;
    bool json = false;
    std::string store;
    std::string settings;
    std::string content = RUNNER_CONTENT_DIR;
    std::string screenshot;
    std::string scene;
    std::string size = "720x1280";
};

std::unique_ptr<platform::headless::RunStore> openStore(const Options& o) {
    if (o.store.empty()) return std::make_unique<platform::headless::RunStore>();
    return std::make_unique<platform::headless::RunStore>(o.store);
}

std::unique_ptr<engine::Engine> makeEngine(const Options& o,
                                           platform::headless::HeadlessPlatform& p,
                                           platform::headless::RunStore& store) {
    p.setStore(&store.store());
    engine::EngineOptions options;
    options.contentRoot = o.content;
    options.seed = o.seed;
    auto e = std::make_unique<engine::Engine>(p.services(), options);
    e->app().setPersistentDataPath(store.folder());
    if (!o.settings.empty()) e->app().load(o.settings);
    return e;
}

int runFrames(const Options& o) {
    auto store = openStore(o);
    platform::headless::HeadlessPlatform p;
    auto e = makeEngine(o, p, *store);
    e->world().loadScene("Main");
    e->run(*o.frames);
    return 0;
}

int runLevel(const Options& o, std::optional<int> level) {
    auto store = openStore(o);
    platform::headless::HeadlessPlatform p;
    auto e = makeEngine(o, p, *store);
    // A fresh store stands for a player who has consented, so that the run can start.
    if (o.store.empty()) Settings::isCCPA_GDPR(true);
    RunSession session(level, o.maxSeconds);
    RunSummary summary = session.play();
    if (!session.started())
        std::cerr << "The run did not start: the store holds no consent." << std::endl;
    std::cout << summaryJson(summary, p) << std::endl;
    return 0;
}

/// The level the player has reached, from their own store; 1 when there is none.
int playersLevel() {
    auto folder = platform::userDataFolder(kAppFolder);
    if (!folder || !std::filesystem::exists(*folder / "store.db")) return 1;
    platform::SqliteStore own(*folder / "store.db");
    auto record = UserData::FromJson(own.getString("user.dat", ""));
    return record ? record->level : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Wealth Run: steer the runner, collect, dodge and fly to the finish."};
    Options o;
    app.add_flag("--headless", o.headless, "run without a window, 1/60 s per frame");
    app.add_option("--frames", o.frames, "run the boot scene for this many frames and exit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--level", o.level, "play this level headless and print the run summary");
    app.add_option("--seed", o.seed, "seed of the random source");
    app.add_option("--max-seconds", o.maxSeconds, "end a run still going after this much game time")
        ->check(CLI::PositiveNumber);
    app.add_flag("--json", o.json, "print the run summary as one JSON object (the only form)");
    app.add_option("--store", o.store, "key-value store database to use instead of a fresh one");
    app.add_option("--settings", o.settings, "settings file overriding content/Settings.json")
        ->check(CLI::ExistingFile);
    app.add_option("--content", o.content, "content folder")->check(CLI::ExistingDirectory);
    app.add_option("--screenshot", o.screenshot,
                   "render frame --frames of a run of --level, or of --scene, to this PNG");
    app.add_option("--scene", o.scene, "with --screenshot: the scene to picture");
    app.add_option("--size", o.size, "with --screenshot: picture size WxH (default 720x1280)");
    CLI11_PARSE(app, argc, argv);

    EngineSetup setup{o.content, o.settings, o.seed};
    if (!o.screenshot.empty()) {
        ScreenshotRequest request;
        request.file = o.screenshot;
        request.level = o.level;
        if (!o.scene.empty()) request.scene = o.scene;
        request.frames = o.frames.value_or(60);
        request.maxSeconds = o.maxSeconds;
        if (!parseSize(o.size, request.width, request.height)) {
            std::cerr << "--size must be WIDTHxHEIGHT, for example 720x1280" << std::endl;
            return 2;
        }
        if (!request.level && !request.scene) {
            std::cerr << "--screenshot needs --level N or --scene NAME" << std::endl;
            return 2;
        }
        engine::log::setQuiet(true);
        return takeScreenshot(setup, request);
    }

    engine::log::setQuiet(!o.frames);
    if (o.frames) return runFrames(o);
    if (o.level) return runLevel(o, o.level);

    if (!o.headless) {
        if (auto folder = platform::userDataFolder(kAppFolder)) {
            std::string why;
            engine::log::setQuiet(false);
            switch (playInWindow(setup, *folder, why)) {
                case WindowOutcome::Played:
                    return 0;
                case WindowOutcome::Failed:
                    std::cerr << "The game could not be shown: " << why << std::endl;
                    return 1;
                case WindowOutcome::NoDisplay:
                    engine::log::setQuiet(true);
                    break;
            }
        }
    }
    // No window: the player's current level is played headless, in a fresh store so that
    // their own progress is not touched.
    std::cerr << "No display available: playing your current level headless." << std::endl;
    return runLevel(o, playersLevel());
}
