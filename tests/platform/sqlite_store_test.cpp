/*
 * Exercises the key-value store that keeps progress in an SQLite file, from typed reads and writes
 * up to what happens when the file cannot be used as it is. The database cases prepare a file in a
 * fresh temporary folder, open a store on it, and then check the values, the log and what is left
 * in the folder. Raw SQLite calls create or inspect files independently of the store. Damaged
 * files are expected to be moved aside and replaced, while databases of other programs must stay
 * untouched with the store working in memory.
 */
#include "platform/common/sqlite_store.h"

#include "engine/log.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>

using platform::SqliteStore;
using testing_support::TempDir;

namespace {

std::string pragma(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file is not made by looking at it and the
    // answer is an empty string.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string out;
    sqlite3_exec(
        db, sql,
        [](void* o, int, char** values, char**) {
            // The first column of successive rows is joined without a separator, and NULL is
            // skipped. An integrity check that reports several problems therefore gives one long
            // text, which cannot equal "ok".
            if (values[0]) *static_cast<std::string*>(o) += values[0];
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

using testing_support::readFile;

void writeFile(const std::filesystem::path& p, const std::string& bytes, std::streamoff at = 0) {
    // Opening for both reading and writing keeps the existing contents, so bytes can be
    // overwritten in place. That mode fails on a missing file, and the second open then creates
    // it.
    std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(p, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    // The low eight bits of each draw are kept. A fixed seed gives the same bytes on each run, so
    // a failure can be repeated.
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

std::vector<std::filesystem::path> setAside(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    // Matches by prefix, so a journal kept aside under the same stem would be counted too. The
    // order of the result is whatever the directory gives.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("store.db.damaged-"))
            out.push_back(entry.path());
    return out;
}

}  // namespace

TEST(SqliteStore, ValuesKeepTheirTypeAndOtherTypesReadAsTheDefault) {
    SqliteStore store;
    store.setInt("i", 7);
    // 0.25 and the 0.5 used further down are exact in binary, so comparing floats with plain
    // equality holds.
    store.setFloat("f", 0.25f);
    store.setString("s", "text");
    store.setString("empty", "");

    EXPECT_EQ(store.getInt("i", -1), 7);
    EXPECT_EQ(store.getFloat("f", -1.f), 0.25f);
    EXPECT_EQ(store.getString("s", "d"), "text");
    EXPECT_EQ(store.getString("empty", "d"), "");

    // No conversion takes place between types: the integer 7 read as a float gives the default -1,
    // not 7.
    EXPECT_EQ(store.getFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.getString("i", "d"), "d");
    EXPECT_EQ(store.getInt("f", -1), -1);
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_EQ(store.getFloat("s", -1.f), -1.f);
    EXPECT_EQ(store.getInt("absent", 3), 3);

    store.setInt("s", 1);  // a key takes the type of its last write
    EXPECT_EQ(store.getInt("s", -1), 1);
    EXPECT_EQ(store.getString("s", "d"), "d");
}

TEST(SqliteStore, HasDeleteAndDeleteAll) {
    SqliteStore store;
    store.setInt("a", 1);
    store.setString("b", "x");
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("c"));

    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
    // Writing again after the wipe shows that it removed the records but left the store usable.
    store.setInt("a", 2);
    EXPECT_EQ(store.getInt("a", 0), 2);
}

TEST(SqliteStore, KeysAndValuesAreDataNeverSql) {
    SqliteStore store;
    const std::string hostile = "x'); DROP TABLE kv; --";
    // The explicit length of 3 keeps the NUL and the "b" after it; built from the literal alone,
    // the string would end at "a".
    const std::string withNul("a\0b", 3);
    store.setString(hostile, hostile);
    store.setString(withNul, withNul);
    store.setInt("other", 1);

    EXPECT_EQ(store.getString(hostile, ""), hostile);
    EXPECT_EQ(store.getString(withNul, ""), withNul);
    // Would be true if the key had been cut at its NUL when it was bound.
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("other", 0), 1);
}

TEST(SqliteStore, FileDatabaseUsesWalAndKeepsValuesAcrossReopen) {
    TempDir dir;
    {
        SqliteStore store(dir / "store.db");
        EXPECT_TRUE(store.persistent());
        store.setFloat("soundVolume", 0.5f);
        store.setString("user.dat", "{}");
    }
    // WAL mode is recorded in the database file itself, so a separate connection can see it once
    // the store is gone.
    EXPECT_EQ(pragma(dir / "store.db", "PRAGMA journal_mode"), "wal");
    SqliteStore store(dir / "store.db");
    EXPECT_EQ(store.getFloat("soundVolume", 1.f), 0.5f);
    EXPECT_EQ(store.getString("user.dat", ""), "{}");
}

struct Damage {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Spoils an existing database file.
    void (*spoil)(const std::filesystem::path& file);
};

class SqliteStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SqliteStoreDamage, KeepsTheDamagedFileAsideAndStartsAFreshStore) {
    TempDir dir;
    const auto file = dir / "store.db";
    {
        SqliteStore store(file);
        // 200 values of 100 bytes make at least 20000 bytes, so the records spread well past the
        // first 4096 bytes that one of the cases leaves alone.
        for (int i = 0; i < 200; ++i)
            store.setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    GetParam().spoil(file);
    // Taken after the spoiling and before the store sees the file, to be compared with the copy
    // kept aside.
    const std::string damaged = readFile(file);

    engine::log::Capture logs;
    {
        SqliteStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(logs.count(engine::log::Level::Error, "damaged"), 1);
        EXPECT_FALSE(store.hasKey("key1"));
        store.setInt("coins", 5);
    }
    auto aside = setAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damaged);

    // Drops the expected damage message, so that the count below covers the reopening alone.
    logs.clear();
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.getInt("coins", 0), 5);
    EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
    EXPECT_EQ(pragma(file, "PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreDamage,
                         ::testing::Values(Damage{"GarbageBytes",
                                                  [](const std::filesystem::path& f) {
                                                      // Without the removal, the 8192 bytes would replace
                                                      // just the start of the old database and leave its
                                                      // tail in place.
                                                      std::filesystem::remove(f);
                                                      writeFile(f, randomBytes(8192, 1));
                                                  }},
                                           Damage{
                                               "SpoiledPages",  // a sound header over broken pages
                                               [](const std::filesystem::path& f) {
                                                   // Overwrites bytes 4096 to 16095. SQLite's 100-byte
                                                   // header lies before them, so the file still looks
                                                   // like a database when opened.
                                                   writeFile(f, randomBytes(12000, 2), 4096);
                                               }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, SecondDamagedFileGetsItsOwnName) {
    TempDir dir;
    for (int i = 0; i < 2; ++i) {
        // The second round overwrites the start of the fresh store left by the first, with other
        // bytes (seed 4 after seed 3). Reusing the first kept name would leave one file instead of
        // two.
        writeFile(dir / "store.db", randomBytes(4096, 3 + i));
        engine::log::Capture logs;
        SqliteStore store(dir / "store.db");
        EXPECT_TRUE(store.persistent());
    }
    EXPECT_EQ(setAside(dir).size(), 2u);
}

TEST(SqliteStore, UnusableLocationFallsBackToMemory) {
    TempDir dir;
    writeFile(dir / "not-a-folder", "x");
    engine::log::Capture logs;
    // A regular file stands where the parent folder should be, so no database can be created at
    // this path.
    SqliteStore store(dir / "not-a-folder" / "store.db");
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(logs.count(engine::log::Level::Error, "in memory"), 1);
    store.setInt("a", 1);
    EXPECT_EQ(store.getInt("a", 0), 1);
    EXPECT_EQ(readFile(dir / "not-a-folder"), "x");
}

namespace {

// A database made by SQLite alone, as another program (or an older game) would leave it.
void madeBySqlite(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closing the last connection folds a write-ahead log into the database and removes it, so the
    // journalled case also starts as a single file.
    sqlite3_close(db);
}

const char* kGamesTable = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

}  // namespace

TEST(SqliteStore, TheGamesStoresCarryItsMark) {
    TempDir dir;
    { SqliteStore store(dir / "store.db"); }
    EXPECT_EQ(pragma(dir / "store.db", "PRAGMA application_id"),
              std::to_string(platform::kApplicationId));
}

TEST(SqliteStore, AnUnmarkedStoreOfTheGamesOwnShapeKeepsItsValuesAndGetsTheMark) {
    TempDir dir;
    const auto file = dir / "store.db";
    madeBySqlite(file,
                 (std::string(kGamesTable) + "; INSERT INTO kv VALUES ('coins', 41)").c_str());
    // An empty result means the file is accepted as the game's; otherwise it holds the reason for
    // refusing it.
    EXPECT_FALSE(SqliteStore::notTheGames(file));
    {
        SqliteStore store(file);
        EXPECT_TRUE(store.savingProblem().empty()) << store.savingProblem();
        EXPECT_EQ(store.getInt("coins", 0), 41);
    }
    EXPECT_EQ(pragma(file, "PRAGMA application_id"), std::to_string(platform::kApplicationId));
    EXPECT_TRUE(setAside(dir).empty());
}

struct Foreign {
    const char* name;
    const char* sql;
    // A fragment expected both in the verdict on the file and in the problem the opened store
    // reports.
    const char* says;
};

class ForeignDatabase : public ::testing::TestWithParam<Foreign> {};

TEST_P(ForeignDatabase, IsRefusedAndLeftExactlyAsItWas) {
    TempDir dir;
    const auto file = dir / "other.db";
    madeBySqlite(file, GetParam().sql);
    const std::string before = readFile(file);
    auto why = SqliteStore::notTheGames(file);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(GetParam().says), std::string::npos) << *why;

    engine::log::Capture logs;
    {
        // The inner scope ends the store before the file is compared, so anything written on
        // closing would show as well.
        SqliteStore store(file);
        EXPECT_FALSE(store.persistent());
        EXPECT_NE(store.savingProblem().find(GetParam().says), std::string::npos);
        store.setInt("coins", 5);  // kept in memory only
    }
    EXPECT_EQ(readFile(file), before);
    // Not a byte beside it either: no journal, no lock file, nothing kept aside.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForeignDatabase,
    ::testing::Values(
        Foreign{"OtherTables", "CREATE TABLE notes (text); INSERT INTO notes VALUES ('mine')",
                "it holds 'notes'"},
        Foreign{"TheGamesTableBesideOthers",
                "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; "
                "CREATE TABLE notes (text)",
                "it holds 'notes'"},
        Foreign{"ATableOfTheGamesNameInAnotherShape", "CREATE TABLE kv (key, value)",
                "it holds 'kv'"},
        Foreign{"AnotherProgramsMark",
                "PRAGMA application_id = 7; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, "
                "value) WITHOUT ROWID",
                "belongs to another program (application id 7)"},
        Foreign{"JournalledAhead", "PRAGMA journal_mode = WAL; CREATE TABLE notes (text)",
                "it holds 'notes'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, ADatabaseWithItsWriteAheadLogBesideItIsJudgedWithTheLog) {
    // A store killed before its log was folded back holds its table in the log alone.
    TempDir dir;
    const auto file = dir / "store.db";
    sqlite3* writer = nullptr;
    // This connection stays open until the verdict is in: closing it would move the table from the
    // log into the main file, and the case would no longer test the log.
    sqlite3_open(file.c_str(), &writer);
    sqlite3_exec(writer,
                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE notes "
                 "(text)",
                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(std::filesystem::exists(dir / "store.db-wal"));
    auto why = SqliteStore::notTheGames(file);
    sqlite3_close(writer);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("'notes'"), std::string::npos);
}
