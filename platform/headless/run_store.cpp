/*
 * Chooses the SQLite store behind a run and can swap it for a file later, without carrying over
 * what the old one held.
 */
#include "platform/headless/run_store.h"

#include <system_error>

namespace platform::headless {

RunStore::RunStore() : store_(std::make_unique<SqliteStore>()) {}

RunStore::RunStore(const std::filesystem::path& file) {
    open(file);
}

void RunStore::open(const std::filesystem::path& file) {
    std::error_code ec;
    folder_ = std::filesystem::absolute(file, ec).parent_path();
    // SQLite creates a missing file but not its folders.
    std::filesystem::create_directories(folder_, ec);
    store_ = std::make_unique<SqliteStore>(file);
}

}  // namespace platform::headless
