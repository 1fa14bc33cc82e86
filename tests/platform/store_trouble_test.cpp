// Stores the player cannot use (no permission, a read-only folder, a full disk, a folder or
// another kind of file in its place) are not damage: they are left as they are and the store
// says that progress is not being saved. And keeping a damaged store aside survives a kill at
// any moment.

#include "platform/common/sqlite_store.h"
#include "platform/common/store_file.h"

#include "engine/log.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

using platform::SqliteStore;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

using testing_support::readFile;

std::vector<fs::path> keptAside(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(entry.path());
    return out;
}

// Runs `body` in a child process, as an unprivileged user when the tests run as root (root
// reads and writes whatever the permissions say). The child's exit code is returned: 0 when
// every check in `body` held, else the number of the first that did not.
int inChild(const std::function<int()>& body, bool unprivileged) {
    pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A store file holding "coins" = 41, written as the tests' own user.
fs::path storeWithCoins(const TempDir& dir) {
    fs::path file = dir / "store.db";
    {
        SqliteStore store(file);
        store.setInt("coins", 41);
    }
    fs::permissions(dir.path(), fs::perms::all);
    return file;
}

struct Trouble {
    const char* name;
    // Makes the trouble in `dir` (as the tests' own user) and returns the store to open.
    fs::path (*make)(const TempDir& dir);
    bool unprivileged;  // open it as a user other than root
    const char* message;
    int storedCoins;  // what reading "coins" gives: the stored 41 when it can still be read
};

class StoreTrouble : public ::testing::TestWithParam<Trouble> {};

TEST_P(StoreTrouble, IsNotKeptAsideAndSaysProgressIsNotSaved) {
    TempDir dir;
    fs::path file = GetParam().make(dir);
    std::string before = fs::is_regular_file(file) ? readFile(file) : std::string();
    int code = inChild(
        [&] {
            engine::log::Capture logs;
            SqliteStore store(file);
            if (store.savingProblem().empty()) return 1;
            if (logs.count(engine::log::Level::Error, "Progress is not being saved") != 1) return 2;
            if (logs.count(engine::log::Level::Error, GetParam().message) != 1) return 3;
            if (store.getInt("coins", 0) != GetParam().storedCoins) return 4;
            store.setInt("coins", 42);  // refused or kept in memory, never a crash
            return 0;
        },
        GetParam().unprivileged);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(keptAside(dir.path()).empty());
    if (fs::is_regular_file(file)) {
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(file), before) << "left exactly as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreTrouble,
    ::testing::Values(Trouble{"AFolder",
                              [](const TempDir& dir) {
                                  fs::create_directory(dir / "store.db");
                                  return dir / "store.db";
                              },
                              false, "is a folder", 0},
                      Trouble{"NoPermissionAtAll",
                              [](const TempDir& dir) {
                                  fs::path f = storeWithCoins(dir);
                                  fs::permissions(f, fs::perms::none);
                                  return f;
                              },
                              true, "cannot be read", 0},
                      Trouble{"ReadOnlyFile",
                              [](const TempDir& dir) {
                                  fs::path f = storeWithCoins(dir);
                                  fs::permissions(f, fs::perms::owner_read | fs::perms::group_read |
                                                         fs::perms::others_read);
                                  return f;
                              },
                              true, "cannot be written", 41},
                      Trouble{"ReadOnlyFolder",
                              [](const TempDir& dir) {
                                  fs::path f = storeWithCoins(dir);
                                  fs::permissions(f, fs::perms::all);
                                  fs::permissions(dir.path(), fs::perms::owner_all |
                                                                  fs::perms::group_read |
                                                                  fs::perms::group_exec |
                                                                  fs::perms::others_read |
                                                                  fs::perms::others_exec);
                                  return f;
                              },
                              true, "store.db", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreTrouble, AFullDiskStopsSavingWithOneMessageAndKeepsWhatWasStored) {
    TempDir dir;
    fs::path file = storeWithCoins(dir);
    int code = inChild(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64 * 1024, 64 * 1024};  // the "disk" holds 64 KiB per file
            setrlimit(RLIMIT_FSIZE, &limit);
            engine::log::Capture logs;
            SqliteStore store(file);
            if (!store.savingProblem().empty()) return 1;
            for (int i = 0; i < 8; ++i)
                store.setString("big" + std::to_string(i), std::string(20000, 'x'));
            if (store.savingProblem().empty()) return 2;
            if (logs.count(engine::log::Level::Error, "Progress is not being saved") != 1) return 3;
            if (store.getInt("coins", 0) != 41) return 4;
            return 0;
        },
        false);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(keptAside(dir.path()).empty());
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.getInt("coins", 0), 41);
}

TEST(StoreFile, ForeignFilesAreToldApartFromStores) {
    TempDir dir;
    std::ofstream(dir / "notes.txt") << "not a database";
    std::ofstream(dir / "empty.db");
    fs::path store = storeWithCoins(dir);
    EXPECT_TRUE(platform::isForeignFile(dir / "notes.txt"));
    EXPECT_FALSE(platform::isForeignFile(dir / "empty.db"));
    EXPECT_FALSE(platform::isForeignFile(store));
    EXPECT_FALSE(platform::isForeignFile(dir / "absent.db"));
}

// A store whose last records sit in its write-ahead journal, not yet in the database file,
// written by a process that died without closing it.
void storeWithRecordsInItsJournal(const fs::path& file, int records) {
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        for (int i = 0; i < records; ++i)
            sqlite3_exec(
                db,
                ("INSERT INTO kv VALUES ('k" + std::to_string(i) + "', " + std::to_string(i) + ")")
                    .c_str(),
                nullptr, nullptr, nullptr);
        _exit(0);  // no close: no checkpoint
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

int recordsIn(const fs::path& file) {
    if (!fs::exists(file)) return -1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    int count = -1;
    sqlite3_exec(
        db, "SELECT count(*) FROM kv",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &count, nullptr);
    sqlite3_close(db);
    return count;
}

TEST(KeepingAside, AKillAtAnyStepLeavesTheStoreWholeOrAWholeCopyAside) {
    constexpr int kRecords = 50;
    // Three names are made (database, journal, index), then three are removed; a kill after
    // the seventh step never comes.
    for (int killAfter = 1; killAfter <= 7; ++killAfter) {
        TempDir dir;
        fs::path file = dir / "store.db";
        storeWithRecordsInItsJournal(file, kRecords);
        ASSERT_TRUE(fs::exists(file.string() + "-wal"));
        int status = inChild(
            [&] {
                int steps = 0;
                platform::keepStoreAside(file, [&] {
                    if (++steps == killAfter) raise(SIGKILL);
                });
                return 0;
            },
            false);
        bool killed = status == 100 + SIGKILL;
        // Each copy is opened from a copy of its own, so that opening one cannot change another.
        auto whole = [&](const fs::path& db) {
            TempDir look;
            for (const char* suffix : {"", "-wal", "-shm"})
                if (fs::exists(db.string() + suffix))
                    fs::copy_file(db.string() + suffix, (look / "store.db").string() + suffix);
            return recordsIn(look / "store.db") == kRecords;
        };
        bool storeWhole = whole(file);
        bool copyWhole = false;
        for (const auto& aside : keptAside(dir.path())) {
            std::string name = aside.filename().string();
            if (!name.ends_with("-wal") && !name.ends_with("-shm"))
                copyWhole = copyWhole || whole(aside);
        }
        EXPECT_TRUE(storeWhole || copyWhole) << "killed after step " << killAfter;
        if (!killed) {
            EXPECT_TRUE(copyWhole && !fs::exists(file)) << "a move that ran to its end";
        }
    }
}

}  // namespace
