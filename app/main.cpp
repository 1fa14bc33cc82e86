// The runner program: command line, and the wiring of a backend to the game.

#include "app/summary_json.h"
#include "core/gameplay.h"
#include "core/run_session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "meta/settings.h"
#include "meta/user_data.h"
#include "platform/common/store_file.h"
#include "platform/common/user_data_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/run_store.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

namespace {

constexpr const char* kAppFolder = "wealth-run";

// Exit codes besides 0 (done) and the command line's own.
constexpr int kExitBadInput = 2;    // a settings file, content folder or option that is unusable
constexpr int kExitStore = 3;       // the store named cannot be used, or stopped saving
constexpr int kExitNotStarted = 4;  // the content does not let the run start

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
};

/// The store named by --store (or a throwaway one); nothing, with the reason on stderr, when
/// the file named is not one a store can be kept in.
std::unique_ptr<platform::headless::RunStore> openStore(const Options& o) {
    if (o.store.empty()) return std::make_unique<platform::headless::RunStore>();
    std::optional<std::string> problem = platform::unusableStoreFile(o.store);
    if (!problem && platform::isForeignFile(o.store)) problem = "is not an SQLite database";
    if (problem) {
        std::cerr << "Store '" << o.store << "' " << *problem << ": refused, nothing was changed."
                  << std::endl;
        return nullptr;
    }
    return std::make_unique<platform::headless::RunStore>(o.store);
}

/// True while what the run writes to the store named by --store is kept (always for a
/// throwaway store); otherwise says why on stderr.
bool storeSaves(const Options& o, platform::headless::RunStore& store) {
    if (o.store.empty()) return true;
    std::string_view problem = store.store().savingProblem();
    if (problem.empty()) return true;
    std::cerr << "Progress is not being saved in '" << o.store << "': " << problem << std::endl;
    return false;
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
    if (!o.settings.empty() && !e->app().load(o.settings)) {
        std::cerr << "The settings file '" << o.settings << "' cannot be used." << std::endl;
        return nullptr;
    }
    if (!e->resources().exists("Scenes/Main") || !e->resources().exists("Scenes/Gameplay")) {
        std::cerr << "The content folder '" << o.content
                  << "' holds no game: Scenes/Main.json and Scenes/Gameplay.json are needed."
                  << std::endl;
        return nullptr;
    }
    return e;
}

int runFrames(const Options& o) {
    auto store = openStore(o);
    if (!store || !storeSaves(o, *store)) return kExitStore;
    platform::headless::HeadlessPlatform p;
    auto e = makeEngine(o, p, *store);
    if (!e) return kExitBadInput;
    e->world().loadScene("Main");
    e->run(*o.frames);
    return storeSaves(o, *store) ? 0 : kExitStore;
}

int runLevel(const Options& o, std::optional<int> level) {
    auto store = openStore(o);
    if (!store || !storeSaves(o, *store)) return kExitStore;
    platform::headless::HeadlessPlatform p;
    auto e = makeEngine(o, p, *store);
    if (!e) return kExitBadInput;
    // A fresh store stands for a player who has consented, so that the run can start.
    if (o.store.empty()) Settings::isCCPA_GDPR(true);
    RunSession session(level, o.maxSeconds);
    RunSummary summary = session.play();
    int status = 0;
    if (Gameplay* game = Gameplay::Instance; game && !game->SetupProblem().empty()) {
        std::cerr << "The run did not start: " << game->SetupProblem() << "." << std::endl;
        status = kExitNotStarted;
    } else if (!session.started()) {
        std::cerr << "The run did not start: the store holds no consent." << std::endl;
    }
    std::cout << summaryJson(summary, p) << std::endl;
    if (!storeSaves(o, *store)) return kExitStore;
    return status;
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
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                float v = 0.f;
                // Not a number and infinity pass a plain "positive" check.
                if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || !(v > 0.f))
                    return "must be a positive number of seconds, not '" + text + "'";
                return {};
            },
            "SECONDS"));
    app.add_flag("--json", o.json, "print the run summary as one JSON object (the only form)");
    app.add_option("--store", o.store, "key-value store database to use instead of a fresh one");
    app.add_option("--settings", o.settings, "settings file overriding content/Settings.json")
        ->check(CLI::ExistingFile);
    app.add_option("--content", o.content, "content folder")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    engine::log::setQuiet(!o.frames);
    if (o.frames) return runFrames(o);
    if (o.level) return runLevel(o, o.level);

    // This build has no window yet: the player's current level is played headless, in a
    // fresh store so that their own progress is not touched.
    std::cerr << "No display available: playing your current level headless." << std::endl;
    return runLevel(o, playersLevel());
}
