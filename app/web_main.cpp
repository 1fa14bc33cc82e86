// The game in a browser: the web backend wired to the game and stepped on the page's
// animation frames. The page has read the player's store before this runs.
//
// The page's address takes the options of a headless level run: "?level=N" plays level N in
// a store of the page's memory in which consent has been given (the player's progress is
// left alone), "&bot" lets the built-in bot steer it; its summary, with the frame times,
// is then shown on the canvas (`data-run`) and in the console.

#include "app/bot_input.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "harness/run_session.h"
#include "meta/settings.h"
#include "platform/web/indexed_db_store.h"
#include "platform/web/page_status.h"
#include "platform/web/web_platform.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using platform::web::IndexedDbStore;

/// The page's input, with the bot's steering over it.
class BotInput final : public engine::InputSource {
public:
    BotInput(engine::InputSource& page, bot::RunBot& bot) : page_(page), bot_(bot) {}
    void poll(engine::InputState& state) override {
        page_.poll(state);
        bot_.Steer(state);
    }

private:
    engine::InputSource& page_;
    bot::RunBot& bot_;
};

/// A level played from the page's address, timed frame by frame.
struct LevelRun {
    bot::RunBot bot;
    std::unique_ptr<BotInput> input;
    std::unique_ptr<RunSession> session;
    std::vector<double> frameMs;
    std::vector<double> stepMs;
    Clock::time_point last{};

    bool step() {
        auto start = Clock::now();
        if (last != Clock::time_point{})
            frameMs.push_back(std::chrono::duration<double, std::milli>(start - last).count());
        last = start;
        bool going = session->step();
        stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!going) report();
        return going;
    }

    static double percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
    }

    void report() const {
        RunSummary s = session->summary();
        std::string json = "{\"level\":" + std::to_string(s.level) + ",\"result\":\"" + s.result +
                           "\",\"frames\":" + std::to_string(s.frames) +
                           ",\"frameMs\":{\"median\":" + std::to_string(percentile(frameMs, 0.5)) +
                           ",\"p99\":" + std::to_string(percentile(frameMs, 0.99)) +
                           "},\"stepMs\":{\"median\":" + std::to_string(percentile(stepMs, 0.5)) +
                           ",\"p99\":" + std::to_string(percentile(stepMs, 0.99)) + "}}";
        platform::web::showRunSummary(json);
    }
};

struct WebGame {
    std::unique_ptr<IndexedDbStore> store;
    std::unique_ptr<platform::web::WebPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    LevelRun run;
};

int refuse(const std::string& why) {
    engine::log::error("The game cannot start: {}", why);
    platform::web::showProblem("The game cannot start here: " + why + ".");
    return 1;
}

std::optional<int> levelAsked() {
    std::optional<std::string> text = platform::web::pageParameter("level");
    if (!text) return std::nullopt;
    int level = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), level);
    if (ec != std::errc() || end != text->data() + text->size() || level < 1) {
        engine::log::warn("The page asks for level '{}', which is no level: the game starts as usual",
                          *text);
        return std::nullopt;
    }
    return level;
}

}  // namespace

int main() {
    // The game outlives main: the page's frames drive it from here on.
    static WebGame game;
    const std::optional<int> level = levelAsked();
    game.store = std::make_unique<IndexedDbStore>(level ? IndexedDbStore::Keep::InMemory
                                                        : IndexedDbStore::Keep::InBrowser);
    std::string why;
    game.platform = platform::web::WebPlatform::open(RUNNER_WEB_CONTENT_DIR, why);
    if (!game.platform) return refuse(why);
    engine::Services services = game.platform->services(game.store.get());
    if (level && platform::web::pageParameter("bot")) {
        game.run.input = std::make_unique<BotInput>(*services.input, game.run.bot);
        services.input = game.run.input.get();
    }
    engine::EngineOptions options;
    options.contentRoot = RUNNER_WEB_CONTENT_DIR;
    // A new game picks its levels' random choices afresh.
    options.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    game.engine = std::make_unique<engine::Engine>(services, options);
    if (!game.platform->attach(*game.engine)) return refuse("the browser's WebGL cannot draw it");
    if (level) {
        Settings::isCCPA_GDPR(true);
        game.run.session =
            std::make_unique<RunSession>(*level, 600.f, StartupScreen::KeepItsWait);
        game.platform->run([] { return game.run.step(); });
    } else {
        game.engine->world().loadScene("Main");
        game.platform->run();
    }
    return 0;
}
