// A stored record that cannot be read whole ("user.dat", "shop_save") is kept under another
// key, value and type as they were, before the first save writes over it.

#include "meta/profile.h"
#include "meta/shop_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

using testing_support::TempDir;

struct Row {
    std::string key;
    std::string type;  // SQLite's name for the value's type
    // The value exactly as stored, whatever its type, so damaged text can be compared byte for
    // byte.
    std::string bytes;
};

// Every row of the store's table, read straight from the file.
std::vector<Row> rows(const std::filesystem::path& file) {
    std::vector<Row> out;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    // The cast yields the raw bytes while typeof still reports the original type, so text and a
    // blob with equal bytes can be told apart.
    sqlite3_prepare_v2(db, "SELECT key, typeof(value), CAST(value AS BLOB) FROM kv ORDER BY key",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        auto text = [&](int i) {
            // SQLite returns a null pointer for a zero-length blob, and std::string must not be
            // built from null, hence the fallback to an empty literal.
            const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
            return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
        };
        out.push_back({text(0), text(1), text(2)});
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// A copy kept aside of the record under `key` (not the key that names the last one).
bool isCopyAside(const std::string& name, const std::string& key) {
    return name.starts_with(key + ".unreadable-") && name != key + ".unreadable-last";
}

// Plants a record without going through the store's own setters, which lets a test store damaged
// text or a blob. The store is first opened and closed in a scope of its own, so that the kv table
// exists and the file is released before the raw connection opens it.
void storeRaw(const std::filesystem::path& file, const std::string& key, const std::string& bytes,
              bool blob) {
    { platform::SqliteStore make(file); }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &s,
                       nullptr);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The bind call chosen here decides whether the row's type reads back as blob or text, which
    // the test later compares.
    if (blob)
        sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

struct StoredRecord {
    const char* name;
    std::string key;
    std::string stored;
    bool blob;
    // False for records that are read whole; those must leave neither a copy nor a warning.
    bool keptAside;
    // Checks what was read, with the engine running; then changes the record so that it is
    // written back.
    std::function<void()> readAndChange;
};

class UnreadableRecord : public ::testing::TestWithParam<StoredRecord> {};

// Plants the record, runs one engine over it, then reads the file directly. The inner scope
// matters: the engine, platform and store are destroyed at its end, so the rows are read after
// everything has been written and closed.
TEST_P(UnreadableRecord, IsKeptAsideBeforeItIsWrittenOver) {
    const StoredRecord& c = GetParam();
    TempDir dir;
    const auto file = dir / "store.db";
    storeRaw(file, c.key, c.stored, c.blob);
    engine::log::Capture logs;
    {
        platform::SqliteStore store(file);
        platform::headless::HeadlessPlatform platform;
        platform.setStore(&store);
        engine::Engine e(platform.services());
        // Has to run while the engine lives and before the step, so that the change gets both a
        // frame and the shutdown in which to be saved.
        c.readAndChange();
        e.step();
    }
    std::vector<Row> aside;
    std::string written;
    for (const Row& r : rows(file)) {
        if (isCopyAside(r.key, c.key)) aside.push_back(r);
        if (r.key == c.key) written = r.bytes;
    }
    EXPECT_NE(written, c.stored) << "the record was saved again";
    if (!c.keptAside) {
        EXPECT_TRUE(aside.empty());
        EXPECT_EQ(logs.count(engine::log::Level::Warning, "unreadable"), 0);
        return;
    }
    // Exactly one copy is expected, and this assertion also guards the indexing below.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].bytes, c.stored);
    EXPECT_EQ(aside[0].type, c.blob ? "blob" : "text");
    EXPECT_EQ(logs.count(engine::log::Level::Warning, aside[0].key), 1)
        << "logged with its new key";
}

// The level shows how much of the record survived reading: 1 stands for a fresh profile. The Coins
// call then changes the record so that it is saved over the stored one.
void profileLevel(int expected) {
    EXPECT_EQ(Profile::Instance()->Level(), expected);
    Profile::Instance()->Coins(7);
}

// Compares the owned skins that survived reading, then sets the skin so that the shop has
// something to save.
void shopOwns(std::vector<std::string> expected) {
    EXPECT_EQ(ShopManager::Instance()->data.owned, expected);
    ShopManager::Instance()->SetCurrentSkin("Bulldog");
}

// Text that is not JSON, invalid UTF-8 (0xC3 needs a continuation byte, and 0x28 is none) and a
// blob all fall back to level 1, even where a level is written inside. A single bad member costs
// only itself: level 4 survives the text in coins, and level 3 survives 99999999999, which does
// not fit in 32 bits. Likewise the shop drops the entry 3 and keeps "Bulldog". An absent coins
// member does not make a record unreadable.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableRecord,
    ::testing::Values(
        StoredRecord{"ProfileNotJson", "user.dat", "level 7, coins 3000 {", false, true,
                     [] { profileLevel(1); }},
        StoredRecord{"ProfileMemberOfTheWrongType", "user.dat", R"({"level":4,"coins":"lots"})",
                     false, true, [] { profileLevel(4); }},
        StoredRecord{"ProfileOverflowingInteger", "user.dat", R"({"level":3,"coins":99999999999})",
                     false, true, [] { profileLevel(3); }},
        StoredRecord{"ProfileBadUtf8", "user.dat", "{\"level\":6,\"currentSkin\":\"\xc3\x28\"}",
                     false, true, [] { profileLevel(1); }},
        StoredRecord{"ProfileStoredAsABlob", "user.dat", R"({"level":9})", true, true,
                     [] { profileLevel(1); }},
        StoredRecord{"ProfileReadWhole", "user.dat", R"({"level":5,"gems":1})", false, false,
                     [] { profileLevel(5); }},
        StoredRecord{"ShopNotJson", "shop_save", "owned: Bulldog", false, true,
                     [] { shopOwns({"Bulldog"}); }},
        StoredRecord{"ShopEntryOfTheWrongType", "shop_save",
                     R"({"owned":["Bulldog",3],"currentSkin":"Bulldog"})", false, true,
                     [] { shopOwns({"Bulldog"}); }},
        StoredRecord{"ShopReadWhole", "shop_save",
                     R"({"owned":["Bulldog"],"newUnlocks":[],"rvLocks":[],"currentSkin":null})",
                     false, false, [] { shopOwns({"Bulldog"}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading alone does not replace the damaged shop record, so the second launch meets the same
// value again and must recognise it as already kept.
TEST(UnreadableShopRecord, IsKeptAsideOnceThoughTheShopWritesOnlyOnAChange) {
    // Two launches without a change to the shop, then a third after another damage.
    TempDir dir;
    const auto file = dir / "store.db";
    storeRaw(file, "shop_save", R"({"owned":["Bulldog",3]})", false);
    engine::log::Capture logs;
    // Each pass builds and destroys its own store, platform and engine, so nothing but the file
    // carries over between launches.
    for (int launch = 0; launch < 2; ++launch) {
        platform::SqliteStore store(file);
        platform::headless::HeadlessPlatform platform;
        platform.setStore(&store);
        engine::Engine e(platform.services());
        EXPECT_EQ(ShopManager::Instance()->data.owned, std::vector<std::string>{"Bulldog"});
        e.step();
    }
    int aside = 0;
    // The bool adds 1 for a copy and 0 for any other row.
    for (const Row& r : rows(file)) aside += isCopyAside(r.key, "shop_save");
    EXPECT_EQ(aside, 1);

    storeRaw(file, "shop_save", "cut sh", false);
    {
        platform::SqliteStore store(file);
        platform::headless::HeadlessPlatform platform;
        platform.setStore(&store);
        engine::Engine e(platform.services());
        // Asking for the instance is enough to read the record and set the copy aside; no change
        // or frame is needed.
        ShopManager::Instance();
    }
    aside = 0;
    for (const Row& r : rows(file)) aside += isCopyAside(r.key, "shop_save");
    // The total is the copy from the first damage, which must still be there, plus one for the new
    // value.
    EXPECT_EQ(aside, 2) << "a different value is kept too";
}

}  // namespace
