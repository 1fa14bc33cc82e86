// The runner program: command line, and the wiring of a backend to the game.

#include "app/bot_input.h"
#include "app/level_inspect.h"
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
    bool bot = false;
    std::string store;
    std::string settings;
    std::string content = RUNNER_CONTENT_DIR;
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
    bot::RunBot player;
    if (o.bot) p.input.script = botInput(player);
    RunSession session(level, o.maxSeconds);
    RunSummary summary = session.play();
    if (!session.started())
        std::cerr << "The run did not start: the store holds no consent." << std::endl;
    std::cout << summaryJson(summary, p) << std::endl;
    return 0;
}

int runInspect(const Options& o, const InspectOptions& i) {
    platform::headless::HeadlessPlatform p;
    platform::headless::RunStore store;
    auto e = makeEngine(o, p, store);
    InspectReport report = inspectLevel(i.source, i.finish.value_or(e->random().range(0, 3)), i.json);
    (report.ok ? std::cout : std::cerr) << report.text << std::endl;
    return report.ok ? 0 : 1;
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
    app.add_flag("--bot", o.bot, "let the built-in bot steer the headless level run");
    InspectOptions inspect;
    CLI::App* inspectCommand = addInspectCommand(app, inspect);
    CLI11_PARSE(app, argc, argv);

    engine::log::setQuiet(!o.frames);
    if (*inspectCommand) return runInspect(o, inspect);
    if (o.frames) return runFrames(o);
    if (o.level) return runLevel(o, o.level);

    // This build has no window yet: the player's current level is played headless, in a
    // fresh store so that their own progress is not touched.
    std::cerr << "No display available: playing your current level headless." << std::endl;
    return runLevel(o, playersLevel());
}
