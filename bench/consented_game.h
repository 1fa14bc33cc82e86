#pragma once
// A headless game on a store in memory whose player has consented: what a benchmark that
// plays runs stands on.

#include "engine/engine.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace bench {

struct ConsentedGame {
    explicit ConsentedGame(const std::filesystem::path& content = RUNNER_CONTENT_DIR,
                           uint64_t seed = engine::EngineOptions{}.seed) {
        platform.setStore(&store);
        engine::EngineOptions options;
        options.contentRoot = content;
        options.seed = seed;
        e.emplace(platform.services(), options);
        Settings::isCCPA_GDPR(true);
    }

    platform::headless::HeadlessPlatform platform;
    platform::SqliteStore store;
    std::optional<engine::Engine> e;  // declared last: it goes before what it uses
};

}  // namespace bench
