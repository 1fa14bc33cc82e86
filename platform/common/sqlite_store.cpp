#include "platform/common/sqlite_store.h"

#include "engine/block_pool.h"
#include "engine/log.h"
#include "platform/common/store_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform {

namespace {

// The game's one table, as SQLite keeps its statement in the schema.
constexpr std::string_view kTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view kCreateTable = "CREATE TABLE";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
// Copying inside SQL keeps the stored type without reading the value out first. The WHERE clause
// also stops the parser from taking ON CONFLICT for a join condition.
constexpr const char* kCopy =
    "INSERT INTO kv (key, value) SELECT ?2, value FROM kv WHERE key = ?1 ON CONFLICT (key) DO "
    "UPDATE SET value = excluded.value";
// IS makes two NULL values equal, which = would not. The typeof test is needed because SQLite
// compares 1 and 1.0 as equal although they are stored as different types.
constexpr const char* kSame =
    "SELECT 1 FROM kv AS a JOIN kv AS b ON a.key = ?1 AND b.key = ?2 WHERE a.value IS b.value "
    "AND typeof(a.value) = typeof(b.value)";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM kv";

// Errors that say the file itself cannot serve as our database. Anything else (cannot
// open, busy, read only, full, out of memory, input/output) is about the place or the moment,
// not the data, so the file is left alone.
bool isDamage(int code) {
    // Extended codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
    // gives 11, which is SQLITE_CORRUPT.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // a database of some other shape
            return true;
        default:
            return false;
    }
}

std::string describe(sqlite3* db, int code) {
    // The message belongs to the connection's latest call, so this must run before the handle is
    // closed or used again.
    return db ? fmt::format("{} ({})", sqlite3_errmsg(db), code)
              : fmt::format("{} ({})", sqlite3_errstr(code), code);
}

// The first column of the first row of `sql`, or nothing when it fails.
std::optional<std::string> scalar(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* s = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (code != SQLITE_OK) return std::nullopt;
    std::optional<std::string> out;
    code = sqlite3_step(s);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // A NULL column and a statement without rows both give "", so an empty optional means
        // failure and nothing else. Setting `synchronous` returns no row and relies on that.
        out = text ? text : "";
        code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
        out = "";
        code = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return out;
}

// The check's report can run over many lines; the log gets the start of it on one.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.size() > 160 ? text.substr(0, 160) + "..." : text;
}

// An empty view may carry no pointer, which SQLite would bind as NULL instead of "".
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the caller's
    // view must stay alive until the statement has been stepped. Later uses bind the same indexes
    // again before they step.
    sqlite3_bind_text(s, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Resetting on every way out ends the statement's implicit transaction and lets it be bound again;
// a statement left on a row would keep its read lock.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() { sqlite3_reset(statement); }
};

std::string schemaStatement() {
    return "CREATE TABLE IF NOT EXISTS" + std::string(kTable.substr(kCreateTable.size()));
}

// A file name as an SQLite URI: every byte but plain letters, digits and "/._-~" escaped.
std::string uriOf(const std::filesystem::path& file, std::string_view query) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    std::string uri = "file:";
    for (unsigned char c : (ec ? file : absolute).string()) {
        if (std::isalnum(c) || std::string_view("/._-~").find(char(c)) != std::string_view::npos)
            uri += char(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + std::string(query);
}

bool present(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// SQLite allocates a few blocks for every statement it runs; from the engine's block pool the
// same blocks serve every read and save once the first have been made. It can only be told
// before it starts: a process that used SQLite before its first store keeps SQLite's own.
void useBlockPool() {
    static const bool asked = [] {
        static const sqlite3_mem_methods methods{
            [](int n) { return engine::block_pool::allocate(static_cast<size_t>(n)); },
            [](void* p) { engine::block_pool::release(p); },
            [](void* p, int n) { return engine::block_pool::reallocate(p, static_cast<size_t>(n)); },
            [](void* p) { return static_cast<int>(engine::block_pool::usableSize(p)); },
            [](int n) { return static_cast<int>(engine::block_pool::roundUp(static_cast<size_t>(n))); },
            [](void*) { return SQLITE_OK; },
            [](void*) {},
            nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    (void)asked;
}

}  // namespace

std::optional<std::string> SqliteStore::notTheGames(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // Without a journal beside it the file is read as it lies (immutable: no lock, no journal,
    // nothing made beside it); a write-ahead log beside it holds part of the database.
    bool journal = present(file.string() + "-wal");
    if (ec || (size == 0 && !journal)) return std::nullopt;  // missing, or not yet begun
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(uriOf(file, journal ? "mode=ro" : "immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close(db); }
    } closing{db};
    if (code != SQLITE_OK) return std::nullopt;  // opening it for the game says what is wrong
    auto id = scalar(db, "PRAGMA application_id", code);
    if (!id) return std::nullopt;  // damage
    if (*id == std::to_string(kApplicationId)) return std::nullopt;
    if (*id != "0") return fmt::format("belongs to another program (application id {})", *id);

    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema", -1, &s, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::vector<std::string> others;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (!sql || sql != kTable) others.push_back(name ? name : "");
    }
    sqlite3_finalize(s);
    if (code != SQLITE_DONE || others.empty()) return std::nullopt;
    std::string listed;
    for (size_t i = 0; i < others.size() && i < 3; ++i)
        listed += fmt::format("{}'{}'", i ? ", " : "", oneLine(others[i]));
    if (others.size() > 3) listed += ", ...";
    return fmt::format("is another program's database (it holds {})", listed);
}

SqliteStore::SqliteStore() {
    useBlockPool();
    openInMemory();
}

SqliteStore::SqliteStore(const std::filesystem::path& file) : name_(file.string()) {
    useBlockPool();
    std::string problem;
    OpenResult result = OpenResult::Unavailable;
    // A folder, a device, a file we may not read or another program's database is not a
    // damaged store: leave it be.
    if (auto unusable = unusableStoreFile(file))
        problem = *unusable;
    else if (auto foreign = notTheGames(file))
        problem = *foreign;
    else
        result = open(name_, true, problem);
    if (result == OpenResult::Damaged) {
        if (auto aside = keepStoreAside(file)) {
            engine::log::error(
                "Store '{}' is damaged ({}); kept it as '{}' and started a fresh one", name_,
                problem, aside->string());
            result = open(name_, true, problem);
        }
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        probeWriting();
        return;
    }
    problem_ = fmt::format("store '{}' cannot be opened ({})", name_, problem);
    engine::log::error(
        "Progress is not being saved: {}; this session's progress stays in memory only", problem_);
    openInMemory();
}

SqliteStore::~SqliteStore() {
    close();
}

SqliteStore::OpenResult SqliteStore::open(const std::string& target, bool onDisk,
                                          std::string& problem) {
    close();
    revisions_.changedAll();
    int code =
        sqlite3_open_v2(target.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int failure) {
        problem = describe(db_, failure);
        close();
        return isDamage(failure) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);

    if (onDisk) {
        // The mark goes in first, so that a new store carries it in its first page. A store
        // that cannot be written is still read.
        auto id = scalar(db_, "PRAGMA application_id", code);
        if (!id) return fail(code);
        if (*id == "0")
            scalar(db_, fmt::format("PRAGMA application_id = {}", kApplicationId).c_str(), code);
        auto mode = scalar(db_, "PRAGMA journal_mode=WAL", code);
        if (!mode) return fail(code);
        if (*mode != "wal")
            engine::log::warn("Store '{}' runs without WAL (journal mode {})", target, *mode);
        if (!scalar(db_, "PRAGMA synchronous=NORMAL", code)) return fail(code);
        auto check = scalar(db_, "PRAGMA quick_check", code);
        if (!check) return fail(code);
        if (*check != "ok") {
            problem = "integrity check: " + oneLine(*check);
            close();
            return OpenResult::Damaged;
        }
    }
    code = sqlite3_exec(db_, schemaStatement().c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code);
    for (auto [statement, sql] : {std::pair{&statements_.select, kSelect},
                                  {&statements_.upsert, kUpsert},
                                  {&statements_.copy, kCopy},
                                  {&statements_.same, kSame},
                                  {&statements_.remove, kDelete},
                                  {&statements_.removeAll, kDeleteAll}}) {
        code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) return fail(code);
    }
    return OpenResult::Ok;
}

void SqliteStore::probeWriting() {
    // A file or folder the player may not write opens and reads well: SQLite falls back to
    // reading only, or refuses the write lock.
    int code = SQLITE_READONLY;
    if (sqlite3_db_readonly(db_, "main") == 0) {
        // BEGIN IMMEDIATE asks for the write lock at once, where a plain BEGIN would wait for the
        // first write. The rollback gives it back with nothing changed.
        code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
    }
    problem_ = fmt::format("store '{}' cannot be written ({})", name_, describe(db_, code));
    engine::log::error("Progress is not being saved: {}", problem_);
}

void SqliteStore::failedWrite(std::string_view what, std::string_view key, int code) {
    std::string why =
        fmt::format("store '{}' cannot {} '{}' ({})", name_, what, key, describe(db_, code));
    // The first failure is kept and logged as an error, later ones are only warnings. A write that
    // succeeds afterwards does not clear it.
    if (problem_.empty()) {
        problem_ = why;
        engine::log::error("Progress is not being saved: {}", why);
    } else {
        engine::log::warn("Progress is not being saved: {}", why);
    }
}

void SqliteStore::openInMemory() {
    std::string problem;
    persistent_ = false;
    // After a failure here the statements are null, so reads give the caller's defaults and writes
    // do nothing.
    if (open(":memory:", false, problem) != OpenResult::Ok)
        engine::log::error("In-memory store cannot be opened ({}); nothing will be remembered",
                           problem);
}

void SqliteStore::close() {
    // Statements go first, because sqlite3_close refuses with SQLITE_BUSY while one is still
    // alive. Finalizing null does nothing, so closing twice or after a half-finished `open` works.
    for (sqlite3_stmt** s : {&statements_.select, &statements_.upsert, &statements_.copy,
                             &statements_.same, &statements_.remove, &statements_.removeAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

template <class Read>
void SqliteStore::select(std::string_view key, Read&& read) {
    sqlite3_stmt* s = statements_.select;
    if (!s) return;
    Reset reset{s};
    bindText(s, 1, key);
    // The key is the primary key, so one step is enough: it gives the row, or SQLITE_DONE when the
    // key is absent, and then `read` is not called and the default stands.
    int code = sqlite3_step(s);
    if (code == SQLITE_ROW)
        read(s);
    else if (code != SQLITE_DONE)
        engine::log::error("Store cannot read '{}': {}", key, describe(db_, code));
}

template <class Bind>
bool SqliteStore::write(sqlite3_stmt* s, std::string_view key, const char* what, Bind&& bind) {
    if (!s) return false;
    // The reset happens when the function returns, after `failedWrite` has taken the message of
    // the failed step.
    Reset reset{s};
    bindText(s, 1, key);
    bind(s);
    int code = sqlite3_step(s);
    if (code == SQLITE_DONE) return true;
    failedWrite(what, key, code);
    return false;
}

bool SqliteStore::hasKey(std::string_view key) {
    bool found = false;
    select(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

int SqliteStore::getInt(std::string_view key, int defaultValue) {
    int out = defaultValue;
    select(key, [&](sqlite3_stmt* s) {
        // No conversion between number types: a key written by `setFloat` with 3.0 is stored as a
        // float, so the default comes back here.
        if (sqlite3_column_type(s, 0) == SQLITE_INTEGER) out = sqlite3_column_int(s, 0);
    });
    return out;
}

float SqliteStore::getFloat(std::string_view key, float defaultValue) {
    float out = defaultValue;
    select(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT)
            out = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return out;
}

std::string SqliteStore::getString(std::string_view key, std::string_view defaultValue) {
    std::string out(defaultValue);
    select(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length is asked for after the text, so it counts the UTF-8 bytes just fetched, and
        // zero bytes inside the value survive.
        out.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return out;
}

void SqliteStore::setInt(std::string_view key, int value) {
    revisions_.changed(key);
    write(statements_.upsert, key, "write",
          [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void SqliteStore::setFloat(std::string_view key, float value) {
    revisions_.changed(key);
    write(statements_.upsert, key, "write",
          [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    revisions_.changed(key);
    write(statements_.upsert, key, "write", [&](sqlite3_stmt* s) { bindText(s, 2, value); });
}

bool SqliteStore::copyKey(std::string_view from, std::string_view to) {
    if (!hasKey(from)) return false;
    revisions_.changed(to);
    return write(statements_.copy, from, "copy", [&](sqlite3_stmt* s) { bindText(s, 2, to); });
}

bool SqliteStore::sameValue(std::string_view a, std::string_view b) {
    sqlite3_stmt* s = statements_.same;
    if (!s) return false;
    Reset reset{s};
    bindText(s, 1, a);
    bindText(s, 2, b);
    // The join gives a row only when both keys exist and match. Two absent keys are therefore not
    // the same, and an error also counts as different.
    return sqlite3_step(s) == SQLITE_ROW;
}

void SqliteStore::deleteKey(std::string_view key) {
    revisions_.changed(key);
    write(statements_.remove, key, "delete", [](sqlite3_stmt*) {});
}

void SqliteStore::deleteAll() {
    revisions_.changedAll();
    sqlite3_stmt* s = statements_.removeAll;
    if (!s) return;
    Reset reset{s};
    int code = sqlite3_step(s);
    if (code != SQLITE_DONE) failedWrite("delete", "every key", code);
}

}  // namespace platform
