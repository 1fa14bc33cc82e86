#pragma once
// The store of a headless run: a database file it is given, or a throwaway store in memory
// that nothing outlives.

#include "platform/common/sqlite_store.h"

#include <filesystem>
#include <memory>

namespace platform::headless {

class RunStore {
public:
    /// A throwaway store in memory: the run touches no file.
    RunStore();
    /// The database at `file` (created when missing); it stays after the run.
    explicit RunStore(const std::filesystem::path& file);
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    engine::KeyValueStore& store() { return *store_; }
    /// The folder of the database file; empty for a store in memory.
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<SqliteStore> store_;
};

}  // namespace platform::headless
