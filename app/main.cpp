// The runner program: command line, and the wiring of a backend to the game.

#include "app/bot_input.h"
#include "app/desktop_entry.h"
#include "app/heap_reserve.h"
#include "app/install_layout.h"
#include "app/level_inspect.h"
#include "app/script_run.h"
#include "app/summary_json.h"
#include "core/gameplay.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "harness/run_session.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/common/store_file.h"
#include "platform/common/user_data_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/run_store.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace {

constexpr const char* kAppFolder = "wealth-run";

// Exit codes besides 0 and the command line's own; the help text lists them.
constexpr int kExitBadInput = 2;  // a settings file or content folder that cannot be used
constexpr int kExitNoConsent = 3;
constexpr int kExitNoLevel = 4;
// 5: a script still running after --max-seconds (script_run.cpp)
constexpr int kExitStore = 6;       // the store cannot be used, is not the game's, stopped saving
constexpr int kExitNotStarted = 7;  // the content does not let the run start

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<int> level;
    std::optional<uint64_t> seed;
    /// None: headless runs and scripts get kDefaultMaxSeconds, the window has no bound.
    std::optional<double> maxSeconds;
    bool json = false;
    bool bot = false;
    std::string profile;
    std::string store;
    std::string settings;
    std::string content = install_layout::contentFolder().string();
    std::string script;
    std::string screenshot;
    std::string scene;
    std::string skin;
    std::string size = "720x1280";
    bool debug = false;
    std::optional<int> openedFromNotification;
};

constexpr double kDefaultMaxSeconds = 600.0;

double headlessSeconds(const Options& o) {
    return o.maxSeconds.value_or(kDefaultMaxSeconds);
}

/// Where the run keeps its progress.
enum class StoreUse {
    Named,      // the database of --store: read from and written to, nothing else
    Throwaway,  // a tool run: in memory; a level run stands for a player who has consented,
                // a script for a fresh install
    Players,    // the player's own store in their user data folder
};

/// Why the file named by --store is not played from; it is then left exactly as it is.
std::optional<std::string> refusedStore(const std::string& file) {
    if (auto problem = platform::unusableStoreFile(file)) return problem;
    if (platform::isForeignFile(file)) return "is not an SQLite database";
    return platform::SqliteStore::notTheGames(file);
}

/// Opens the store the run uses in `store` (which stays in memory for a tool run); false, with
/// the reason on stderr, when --store names a file that a store cannot be kept in (it is then
/// left exactly as it is).
bool openStore(const Options& o, StoreUse use, platform::headless::RunStore& store) {
    if (use == StoreUse::Named) {
        if (auto problem = refusedStore(o.store)) {
            std::cerr << "Store '" << o.store << "' " << *problem
                      << ": refused, nothing was changed." << std::endl;
            return false;
        }
        store.open(o.store);
    } else if (use == StoreUse::Players) {
        if (auto folder = platform::userDataFolder(kAppFolder))
            store.open(*folder / platform::kStoreFileName);
        else
            std::cerr << "There is no user data folder: this run's progress is not saved."
                      << std::endl;
    }
    return true;
}

/// True while what a tool run writes to the store named by --store is kept (the game itself
/// plays on without saving, as the store has logged); otherwise says why on stderr.
bool storeSaves(const Options& o, StoreUse use, platform::headless::RunStore& store) {
    if (use != StoreUse::Named) return true;
    std::string_view problem = store.store().savingProblem();
    if (problem.empty()) return true;
    std::cerr << "Progress is not being saved in '" << o.store << "': " << problem << std::endl;
    return false;
}

/// Ends a tool run with `code`. A throwaway store keeps nothing once the run's output is out,
/// so the process then ends at once instead of taking the game apart object by object.
int ended(StoreUse use, int code) {
#if defined(RUNNER_LEAK_CHECK)
    // The sanitizers' build takes the game apart all the same: its leak check runs at exit.
    (void)use;
    return code;
#else
    if (use != StoreUse::Throwaway) return code;
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(code);
#endif
}

/// Tools (scripts, frame runs, inspect, pictures) repeat exactly unless told otherwise.
uint64_t fixedSeed(const Options& o) {
    return o.seed.value_or(engine::EngineOptions{}.seed);
}

/// A game played for its own sake picks its level's random choices (the finish line among
/// them) afresh on every launch.
uint64_t playSeed(const Options& o) {
    if (o.seed) return *o.seed;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

/// The engine on the content and settings asked for; nothing, with the reason on stderr,
/// when either cannot be used. The engine is handed `store` before the store is opened.
std::unique_ptr<engine::Engine> makeEngine(const Options& o, uint64_t seed,
                                           platform::headless::HeadlessPlatform& p,
                                           platform::headless::RunStore& store) {
    p.setStore(&store.store());
    engine::EngineOptions options;
    options.contentRoot = o.content;
    options.seed = seed;
    auto e = std::make_unique<engine::Engine>(p.services(), options);
    if (!o.settings.empty() && !e->app().load(o.settings)) {
        std::cerr << "The settings file '" << o.settings << "' cannot be used." << std::endl;
        return nullptr;
    }
    engine::Resources& content = e->resources();
    if (!content.exists("Scenes/Main") || !content.exists("Scenes/Gameplay")) {
        std::cerr << "The content folder '" << o.content
                  << "' holds no game: Scenes/Main.json and Scenes/Gameplay.json are needed."
                  << std::endl;
        return nullptr;
    }
    // The boot scene is built now, as the first frame needs it; the gameplay scene only has
    // to read as JSON, as building it takes longer than the rest of the start (its load then
    // builds it from what was read).
    bool gameplayReads = content.parses("Scenes/Gameplay");
    for (auto [scene, usable] : {std::pair{"Main", content.loadScene("Main") != nullptr},
                                 std::pair{"Gameplay", gameplayReads}}) {
        if (!usable) {
            std::cerr << "The content folder '" << o.content << "' holds no game: Scenes/" << scene
                      << ".json cannot be loaded." << std::endl;
            return nullptr;
        }
    }
    return e;
}

/// A picture is taken of content that holds the game and what is asked for, or not at all:
/// 0, or the exit code of the refusal (said on stderr).
int checkPicturedContent(const Options& o, const ScreenshotRequest& request) {
    platform::headless::HeadlessPlatform p;
    platform::headless::RunStore store;
    auto e = makeEngine(o, fixedSeed(o), p, store);
    if (!e) return kExitBadInput;
    std::string wanted = request.scene  ? "Scenes/" + *request.scene
                         : request.skin ? "Skins/" + *request.skin
                                        : std::string();
    if (!wanted.empty() && !e->resources().exists(wanted)) {
        std::cerr << "There is nothing to picture: the content folder '" << o.content
                  << "' has no " << wanted << ".json." << std::endl;
        return kExitBadInput;
    }
    return 0;
}

/// A headless launch: its platform, store and engine.
struct Headless {
    platform::headless::HeadlessPlatform platform;
    platform::headless::RunStore store;
    std::unique_ptr<engine::Engine> engine;
    uint64_t seed = 0;  // the engine's
};

/// Only the player's own folder is the game's to clear: the folder of a store named on the
/// command line may hold anything.
void giveFolder(StoreUse use, Headless& h) {
    if (use == StoreUse::Players) h.engine->app().setPersistentDataPath(h.store.folder());
}

/// Makes `h` ready to play, in the order that writes nothing when the launch is refused: the
/// engine on the settings and content first, then the store. 0, or the exit code of the
/// refusal (said on stderr).
int prepare(const Options& o, StoreUse use, uint64_t seed, Headless& h) {
    h.seed = seed;
    h.engine = makeEngine(o, seed, h.platform, h.store);
    if (!h.engine) return kExitBadInput;
    if (!openStore(o, use, h.store) || !storeSaves(o, use, h.store)) return kExitStore;
    giveFolder(use, h);
    return 0;
}

int runFrames(const Options& o, StoreUse use) {
    Headless h;
    if (int refused = prepare(o, use, fixedSeed(o), h)) return refused;
    int64_t frames = *o.frames;
    if (o.maxSeconds) frames = std::min(frames, headlessFrames(*o.maxSeconds));
    h.engine->world().loadScene("Main");
    h.engine->run(int(frames));
    return ended(use, storeSaves(o, use, h.store) ? 0 : kExitStore);
}

/// Replays an input script from a fresh install (or the --store given).
int runScriptFile(const Options& o, StoreUse use) {
    Headless h;
    if (int refused = prepare(o, use, fixedSeed(o), h)) return refused;
    int status = runScript(o.script, *h.engine, h.platform, headlessSeconds(o));
    return ended(use, status == 0 && !storeSaves(o, use, h.store) ? kExitStore : status);
}

/// Plays `level`, or the level of the store in use when none is given, in `h` (prepared).
int runLevel(const Options& o, StoreUse use, Headless& h) {
    if (use == StoreUse::Throwaway) Settings::isCCPA_GDPR(true);
    const bot::SkillProfile* skill = bot::FindSkillProfile(o.profile);
    bot::RunBot player(skill ? *skill : bot::FlawlessPlayer(), h.seed);
    if (o.bot) h.platform.input.script = botInput(player);
    RunSession session(o.level, headlessSeconds(o));
    RunSummary summary = session.play();
    std::cout << summaryJson(summary, h.platform) << std::endl;
    if (!storeSaves(o, use, h.store)) return kExitStore;
    if (session.levelMissing()) {
        std::cerr << "The run did not start: there is no level asset for level " << summary.level
                  << "." << std::endl;
        return kExitNoLevel;
    }
    if (Gameplay* game = Gameplay::Instance; game && !game->SetupProblem().empty()) {
        std::cerr << "The run did not start: " << game->SetupProblem() << "." << std::endl;
        return kExitNotStarted;
    }
    if (session.started()) return 0;
    if (!Settings::isCCPA_GDPR()) {
        std::cerr << "The run did not start: the store holds no consent." << std::endl;
        return kExitNoConsent;
    }
    // A run out of time is still running, as one would be after its start.
    if (session.outOfTime()) {
        std::cerr << "The time ran out after " << headlessSeconds(o)
                  << " s, before the run started." << std::endl;
        return 0;
    }
    const engine::GameObject* gameplay = h.engine->resources().loadScene("Gameplay");
    if (!gameplay || gameplay->getComponentsInChildren<Gameplay>(true).empty())
        std::cerr << "The run did not start: Scenes/Gameplay.json holds no Gameplay." << std::endl;
    else
        std::cerr << "The run did not start: the boot scene did not lead to a run." << std::endl;
    return kExitNotStarted;
}

/// Plays in a window on the store of `checked`, a headless launch prepared (and so checked)
/// as any other; nothing when there is no display to show one on.
std::optional<int> playWindow(const Options& o, StoreUse use, Headless& checked) {
    // One engine at a time: the window makes its own.
    checked.engine.reset();
    std::string why;
    WindowOutcome outcome = WindowOutcome::Failed;
    if (const DesktopEntry* desktop = desktopEntry(why)) {
        EngineSetup setup{o.content, o.settings, playSeed(o)};
        // Reminders and analytics live in the player's own folder, never beside a store named
        // on the command line (nor anywhere for such a launch).
        std::filesystem::path sideFiles = use == StoreUse::Players ? checked.store.folder() : "";
        engine::log::setQuiet(false);
        outcome =
            desktop->playInWindow(setup, checked.store, sideFiles, why,
                                  DesktopExtras{o.debug, o.openedFromNotification, o.maxSeconds});
        engine::log::setQuiet(true);
    }
    if (outcome == WindowOutcome::Played) return storeSaves(o, use, checked.store) ? 0 : kExitStore;
    if (outcome == WindowOutcome::Failed) {
        std::cerr << "The game could not be shown: " << why << std::endl;
        return 1;
    }
    return std::nullopt;
}

int runInspect(const Options& o, const InspectOptions& i) {
    // A level and its finish lines are all it needs: no store, no game scenes.
    platform::headless::HeadlessPlatform p;
    engine::EngineOptions options;
    options.contentRoot = o.content;
    options.seed = fixedSeed(o);
    auto e = std::make_unique<engine::Engine>(p.services(), options);
    InspectReport report =
        inspectLevel(i.source, i.finish.value_or(e->random().range(0, 3)), i.json);
    (report.ok ? std::cout : std::cerr) << report.text << std::endl;
    return report.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    heap_reserve::reserve();
    CLI::App app{"Wealth Run: steer the runner, collect, dodge and fly to the finish."};
    app.footer(
        "Without --level and --store the player's own progress is played and kept, in the "
        "user data folder.\n--level without --store plays in a throwaway store that stands for "
        "a player who has consented; --script without --store starts from a fresh install.\n"
        "Exit codes: 0 done, 2 a script, settings file or content folder that cannot be used, 3 "
        "the store holds no consent, 4 no level asset for the level played, 5 a script still "
        "running after --max-seconds, 6 a store that cannot be used, is not the game's or "
        "stopped saving, 7 content on which the run cannot start.");
    Options o;
    app.add_flag("--headless", o.headless, "run without a window, 1/60 s per frame");
    app.add_option("--frames", o.frames,
                   "run the game from the boot scene for this many frames and exit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--level", o.level, "play this level headless and print the run summary");
    app.add_option("--seed", o.seed,
                   "seed of the random source (a played level or window takes one from the "
                   "clock without it; scripts, --frames, inspect and pictures use a fixed one)");
    app.add_option("--max-seconds", o.maxSeconds,
                   "end a run, a script, a --frames run or the window still going after this "
                   "much game time (headless: that many 1/60 s frames, the start-up screen "
                   "included; 600 for headless runs when not given)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double v = 0.0;
                // Not a number and infinity pass a plain "positive" check; a huge number
                // would overflow the frame count.
                if (!CLI::detail::lexical_cast(text, v) || !(v > 0.0 && v <= kLongestRunSeconds))
                    return fmt::format(
                        "must be a positive number of seconds, at most {:.0f}, not '{}'",
                        kLongestRunSeconds, text);
                return {};
            },
            "SECONDS"));
    app.add_flag("--json", o.json, "print the run summary as one JSON object (the only form)");
    app.add_option("--store", o.store,
                   "key-value store database to play from and save to (its own level unless "
                   "--level is given)");
    app.add_option("--settings", o.settings, "settings file overriding content/Settings.json")
        ->check(CLI::ExistingFile);
    app.add_option("--content", o.content, "content folder")->check(CLI::ExistingDirectory);
    app.add_option("--script", o.script,
                   "replay the timed input steps of this JSON file through the game's screens "
                   "from a fresh install (or --store) and print a summary with the scenes visited")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", o.screenshot,
                   "render frame --frames of a run of --level, or of --scene, or the preview "
                   "picture of --skin, to this PNG");
    app.add_option("--scene", o.scene, "with --screenshot: the scene to picture");
    app.add_option("--skin", o.skin,
                   "with --screenshot: the skin whose preview picture to draw (256x256 on a clear "
                   "background unless --size says otherwise)");
    CLI::Option* size =
        app.add_option("--size", o.size, "with --screenshot: picture size WxH (default 720x1280)");
    app.add_flag("--debug", o.debug,
                 "in a window or a screenshot: the debug tools (frame time, level skip buttons, "
                 "log console)");
    app.add_option("--opened-from-notification", o.openedFromNotification,
                   "in a window: the game was opened from the reminder with this identifier");
    app.add_flag("--bot", o.bot, "let the built-in bot steer the headless level run");
    app.add_option("--profile", o.profile,
                   "with --bot: play as a player of this skill (novice, casual, skilled, expert) "
                   "instead of flawlessly; the slips are drawn from the run's seed")
        ->check(CLI::IsMember([] {
            std::vector<std::string> names;
            for (const bot::SkillProfile& p : bot::SkillProfiles()) names.push_back(p.name);
            return names;
        }()));
    InspectOptions inspect;
    CLI::App* inspectCommand = addInspectCommand(app, inspect);
    CLI11_PARSE(app, argc, argv);

    // A script replays a session from a fresh install unless it is given a store.
    const bool tool = o.level || o.frames || !o.script.empty();
    const StoreUse use = !o.store.empty() ? StoreUse::Named
                         : tool           ? StoreUse::Throwaway
                                          : StoreUse::Players;
    if (!o.screenshot.empty()) {
        std::string why;
        const DesktopEntry* desktop = desktopEntry(why);
        if (!desktop) {
            std::cerr << "No pictures can be taken: " << why << std::endl;
            return 1;
        }
        ScreenshotRequest request;
        request.file = o.screenshot;
        request.level = o.level;
        if (!o.scene.empty()) request.scene = o.scene;
        if (!o.skin.empty()) request.skin = o.skin;
        // A preview stands still: its first frame is the picture.
        request.frames = o.frames.value_or(request.skin ? 1 : 60);
        request.maxSeconds = headlessSeconds(o);
        request.debug = o.debug;
        if (request.skin && !size->count()) o.size = "256x256";
        if (!desktop->parseSize(o.size, request.width, request.height)) {
            std::cerr << "--size must be WIDTHxHEIGHT, for example 720x1280" << std::endl;
            return 2;
        }
        if (!request.level && !request.scene && !request.skin) {
            std::cerr << "--screenshot needs --level N, --scene NAME or --skin NAME" << std::endl;
            return 2;
        }
        engine::log::setQuiet(true);
        if (int refused = checkPicturedContent(o, request)) return refused;
        return desktop->takeScreenshot(EngineSetup{o.content, o.settings, fixedSeed(o)}, request);
    }

    engine::log::setQuiet(!o.frames);
    if (*inspectCommand) return runInspect(o, inspect);
    if (o.frames) return runFrames(o, use);
    if (!o.script.empty()) return runScriptFile(o, use);
    bool windowTried = !o.headless && !o.level;
    // A window launch makes every check a headless one makes, before any window opens.
    Headless h;
    if (int refused = prepare(o, use, windowTried ? fixedSeed(o) : playSeed(o), h)) return refused;
    if (windowTried) {
        if (std::optional<int> played = playWindow(o, use, h)) return *played;
        // Played headless after all, on the store already opened.
        h.seed = playSeed(o);
        h.engine = makeEngine(o, h.seed, h.platform, h.store);
        if (!h.engine) return kExitBadInput;
        giveFolder(use, h);
    }
    if (windowTried)
        std::cerr << "No display available: playing your current level headless." << std::endl;
    return ended(use, runLevel(o, use, h));
}
