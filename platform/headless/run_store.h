#pragma once
// The store of a headless run: the database file it is given, or else a fresh database in a
// temporary folder that goes away with the run.

#include "platform/common/sqlite_store.h"

#include <filesystem>
#include <memory>

namespace platform::headless {

class RunStore {
public:
    /// A fresh database in a new temporary folder.
    RunStore();
    /// The database at `file` (created when missing); it stays after the run.
    explicit RunStore(const std::filesystem::path& file);
    ~RunStore();
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    engine::KeyValueStore& store() { return *store_; }
    /// The folder of the database, which serves as the run's persistent data folder.
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    bool temporary_ = false;
    std::unique_ptr<SqliteStore> store_;
};

}  // namespace platform::headless
