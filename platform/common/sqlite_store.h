#pragma once
// The device key-value store on SQLite: one table in one database file, WAL journal with
// synchronous=NORMAL, every write its own transaction through bound parameters. A value
// keeps its type, so reading a key stored as another type gives the caller's default.

#include "engine/key_value_store.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// Name of the database file inside the user data folder.
inline constexpr std::string_view kStoreFileName = "store.db";

/// SQLite's application_id that marks a database as one of the game's stores ("WRun").
inline constexpr int32_t kApplicationId = 0x5752756e;

class SqliteStore final : public engine::KeyValueStore {
public:
    /// A store that lives in memory only (tests).
    SqliteStore();
    /// Opens or creates the database file. A damaged file is kept aside next to it (renamed
    /// with a time stamp) and a fresh database is started. A file that cannot be used at all
    /// (a folder, no permission, no such folder, another program's database) is left as it
    /// is and the store falls back to memory; a file that opens but cannot be written is kept
    /// for reading. Every case logs an error, and `savingProblem` says why what is written is
    /// not kept. The game's stores carry its mark (`kApplicationId`).
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// Why the database in `file` is not the game's to write in: it carries another
    /// program's mark, or holds tables that are not the game's. Nothing for a missing or
    /// empty file, one of the game's stores (marked, or unmarked with only the game's table:
    /// it gets the mark when opened) and a file SQLite cannot read (damage, which opening
    /// deals with). Only reads: the file and what lies beside it stay as they are.
    static std::optional<std::string> notTheGames(const std::filesystem::path& file);

    /// False for a store in memory, asked for or fallen back to.
    bool persistent() const { return persistent_; }
    std::string_view savingProblem() const override { return problem_; }

    bool hasKey(std::string_view key) override;
    int getInt(std::string_view key, int defaultValue) override;
    float getFloat(std::string_view key, float defaultValue) override;
    std::string getString(std::string_view key, std::string_view defaultValue) override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool copyKey(std::string_view from, std::string_view to) override;
    bool sameValue(std::string_view a, std::string_view b) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    uint64_t revision(std::string_view key) const override { return revisions_.of(key); }

private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    struct Statements {
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* copy = nullptr;
        sqlite3_stmt* same = nullptr;
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* removeAll = nullptr;
    };

    OpenResult open(const std::string& target, bool onDisk, std::string& problem);
    void openInMemory();
    void close();
    /// Runs a prepared read of `key`; `read` sees the row's value column when there is one.
    template <class Read>
    void select(std::string_view key, Read&& read);
    template <class Bind>
    bool write(sqlite3_stmt* statement, std::string_view key, const char* what, Bind&& bind);
    void probeWriting();
    void failedWrite(std::string_view what, std::string_view key, int code);

    std::string name_;
    std::string problem_;
    sqlite3* db_ = nullptr;
    Statements statements_;
    bool persistent_ = false;
    engine::KeyRevisions revisions_;
};

}  // namespace platform
