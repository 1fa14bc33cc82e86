// The game in a browser: the web backend wired to the game and stepped on the page's
// animation frames. The page has read the player's store before this runs.

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/web/indexed_db_store.h"
#include "platform/web/page_status.h"
#include "platform/web/web_platform.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

struct WebGame {
    platform::web::IndexedDbStore store;
    std::unique_ptr<platform::web::WebPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
};

int refuse(const std::string& why) {
    engine::log::error("The game cannot start: {}", why);
    platform::web::showProblem("The game cannot start here: " + why + ".");
    return 1;
}

}  // namespace

int main() {
    // The game outlives main: the page's frames drive it from here on.
    static WebGame game;
    std::string why;
    game.platform = platform::web::WebPlatform::open(RUNNER_WEB_CONTENT_DIR, why);
    if (!game.platform) return refuse(why);
    engine::EngineOptions options;
    options.contentRoot = RUNNER_WEB_CONTENT_DIR;
    // A new game picks its levels' random choices afresh.
    options.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    game.engine = std::make_unique<engine::Engine>(game.platform->services(&game.store), options);
    if (!game.platform->attach(*game.engine)) return refuse("the browser's WebGL cannot draw it");
    game.engine->world().loadScene("Main");
    game.platform->run();
    return 0;
}
