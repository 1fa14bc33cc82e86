// A process killed while it saves must leave a sound store holding the last committed
// record or the one after it.

#include "meta/profile.h"

#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>

namespace {

// The child: raises the balance by one every frame and reports each value once the frame,
// and with it the save, is over.
[[noreturn]] void saveForever(const std::filesystem::path& file, int report) {
    engine::log::setQuiet(true);
    platform::SqliteStore store(file);
    platform::headless::HeadlessPlatform platform;
    platform.setStore(&store);
    engine::Engine e(platform.services());
    Profile* profile = Profile::Instance();
    for (int i = 0; i < 1'000'000; ++i) {
        profile->Coins(profile->Coins() + 1);
        e.step();
        int committed = profile->Coins();
        if (write(report, &committed, sizeof committed) != sizeof committed) _exit(2);
    }
    _exit(3);
}

// Next reported value; nothing once the child is gone and the pipe is empty.
std::optional<int> nextReport(int fd) {
    pollfd p{fd, POLLIN, 0};
    // Generous: a loaded machine may take long to start the child.
    if (poll(&p, 1, 30000) <= 0) return std::nullopt;
    int value = 0;
    if (read(fd, &value, sizeof value) != sizeof value) return std::nullopt;
    return value;
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* o, int, char** values, char**) {
                *static_cast<std::string*>(o) += values[0] ? values[0] : "";
                return 0;
            },
            &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Coins of the stored record; -1 when there is none yet.
int storedCoins(const std::filesystem::path& file) {
    platform::SqliteStore store(file);
    EXPECT_TRUE(store.persistent());
    if (!store.hasKey(Profile::SAVE_NAME)) return -1;
    auto record = UserData::FromJson(store.getString(Profile::SAVE_NAME, ""));
    EXPECT_TRUE(record) << "the record must always be whole";
    return record ? record->coins : -2;
}

}  // namespace

TEST(ProfileCrash, KillDuringSavesNeverLosesOrCorruptsProgress) {
    testing_support::TempDir dir;
    const auto file = dir / "store.db";
    std::mt19937 rng(7);
    int committed = -1;  // nothing stored yet
    engine::log::Capture logs;

    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(file, fds[1]);
        }
        close(fds[1]);

        // Kill after a few commits, or at a random moment of start-up.
        int reports = std::uniform_int_distribution<int>(0, 8)(rng);
        int last = committed;
        for (int i = 0; i < reports; ++i) {
            auto value = nextReport(fds[0]);
            ASSERT_TRUE(value) << "the saver stopped reporting";
            last = *value;
        }
        if (reports == 0) usleep(std::uniform_int_distribution<unsigned>(0, 4000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver failed on its own";
        while (auto value = nextReport(fds[0])) last = *value;
        close(fds[0]);

        if (!std::filesystem::exists(file)) {
            // Killed before the store was even made: nothing can have been committed.
            EXPECT_LT(last, 0) << "round " << round;
            continue;
        }
        ASSERT_EQ(integrityCheck(file), "ok") << "round " << round;
        int coins = storedCoins(file);
        // With nothing committed yet there is no record, or the first one (1 coin).
        bool kept = last < 0 ? coins == -1 || coins == 1 : coins == last || coins == last + 1;
        EXPECT_TRUE(kept) << "round " << round << ": stored " << coins << " after " << last
                          << " was committed";
        committed = coins;
    }
    EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
    EXPECT_GT(committed, kRounds) << "the saves moved on across the kills";
}
