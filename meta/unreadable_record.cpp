#include "meta/unreadable_record.h"

#include "engine/log.h"

#include <fmt/chrono.h>

#include <ctime>

std::string KeepUnreadableRecord(engine::KeyValueStore& store, std::string_view key) {
    // A record that stays unread over several launches (the shop writes only on a change)
    // is kept once: this key names the copy kept last.
    const std::string last = fmt::format("{}.unreadable-last", key);
    if (std::string kept = store.getString(last, ""); !kept.empty() && store.sameValue(key, kept)) {
        engine::log::warn("Stored record '{}' still cannot be read whole; it was kept as '{}'", key,
                          kept);
        return kept;
    }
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
    store.setString(last, aside);
    engine::log::warn(
        "Stored record '{}' cannot be read whole; kept it as '{}' and carry on with what could "
        "be read",
        key, aside);
    return aside;
}
