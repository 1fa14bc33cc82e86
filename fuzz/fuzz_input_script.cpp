// The session script of `runner --headless --script FILE`: read as a script, and when it is
// one, played through the game's own screens for a few seconds of game time, from a store in
// which the player has consented (so that the home screen and a run are within reach).

#include "engine/engine.h"
#include "engine/log.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/input_script.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {
// The start-up screen, then a little of the home screen.
constexpr int kFrames = 8 * 60;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::silence(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = platform::headless::parseInputScript(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script) return 0;

    platform::SqliteStore store;
    platform::headless::HeadlessPlatform platform;
    platform.setStore(&store);
    engine::Engine e(platform.services());
    Settings::isCCPA_GDPR(true);
    platform::headless::ScriptPlayer player(std::move(*script), e.world());
    platform.input.script = [&player](int64_t frame, engine::InputState& state) {
        player.poll(frame, state);
    };
    e.world().loadScene("Main");
    for (int i = 0; i < kFrames && !player.finished() && !e.hasQuit(); ++i) e.step();
    platform.input.script = nullptr;
    return 0;
}
