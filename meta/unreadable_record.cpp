#include "meta/unreadable_record.h"

#include "engine/log.h"

#include <fmt/chrono.h>

#include <ctime>

std::string KeepUnreadableRecord(engine::KeyValueStore& store, std::string_view key) {
    std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::time(nullptr)));
    std::string aside;
    for (int n = 0;; ++n) {
        aside = fmt::format("{}.unreadable-{}{}", key, stamp, n ? fmt::format("-{}", n) : "");
        if (!store.hasKey(aside)) break;
    }
    if (!store.copyKey(key, aside)) {
        engine::log::error("Stored record '{}' cannot be read and cannot be kept aside", key);
        return {};
    }
    engine::log::error(
        "Stored record '{}' cannot be read whole; kept it as '{}' and carry on with what could "
        "be read",
        key, aside);
    return aside;
}
