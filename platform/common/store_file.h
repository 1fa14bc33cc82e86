#pragma once
// The files of a store on disk: the database and its two journal files ("-wal", "-shm").

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

/// Why `file` cannot serve as a store at all: it is a folder or some other thing that is not
/// a plain file, or it cannot be read. Nothing when it is absent or a readable file. Such a
/// file is not damage, and never ours to move.
std::optional<std::string> unusableStoreFile(const std::filesystem::path& file);

/// True for a readable file that holds something other than an SQLite database (an empty
/// file becomes a new database and is not foreign).
bool isForeignFile(const std::filesystem::path& file);

/// Gives the database and its journal files a new name beside them (`file` + ".damaged-" +
/// a time stamp) and returns it. The new names are made as links before any old name goes,
/// journals go before the database, so a kill at any moment leaves either the store whole
/// under its own name or a whole copy under the new one. `afterStep` (tests) runs after each
/// step. Nothing on failure (logged), with the old names left in place.
std::optional<std::filesystem::path> keepStoreAside(const std::filesystem::path& file,
                                                    const std::function<void()>& afterStep = {});

}  // namespace platform
