// The runner program as players and tools use it: its exit codes, the summary it prints and
// the stores it plays from and saves to.

#include "support/process.h"
#include "meta/user_data.h"
#include "platform/common/sqlite_store.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

using Result = testing_support::CommandRun;

using testing_support::runGame;

/// A store of a player who has consented and reached `level`.
void writePlayer(const std::filesystem::path& file, int level) {
    // SQLite creates a missing database file but not the folders above it.
    std::filesystem::create_directories(file.parent_path());
    platform::SqliteStore store(file);
    // Without this flag a run from the store ends with exit code 3, as the refused cases below
    // show.
    store.setInt("CCPA", 1);
    UserData data;
    data.level = level;
    data.firstOpen = false;
    store.setString("user.dat", data.ToJson());
}

// Gives -1 when no player data can be read, a value that no test expects.
int storedLevel(const std::filesystem::path& file) {
    platform::SqliteStore store(file);
    auto data = UserData::FromJson(store.getString("user.dat", ""));
    return data ? data->level : -1;
}

TEST(RunnerProgram, RunsTheBootSceneForSomeFrames) {
    EXPECT_EQ(runGame("--headless --frames 30").exitCode, 0);
}

TEST(RunnerProgram, ALevelRunPrintsOneStableJsonSummary) {
    Result r = runGame("--headless --level 1 --seed 5 --json");
    ASSERT_EQ(r.exitCode, 0);
    auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"level", "result", "frames", "earnedGem", "wealth",
                                        "multiplier", "body", "events", "sounds", "profile"}));
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["body"], "girl");
    EXPECT_EQ(j["result"], "win");
    EXPECT_GT(j["frames"].get<int>(), 0);
    EXPECT_EQ(j["events"], nlohmann::ordered_json::array({"StartLevel_1", "win_1"}));
    EXPECT_EQ(j["profile"]["level"], 2);
    EXPECT_TRUE(j["profile"].contains("coins"));
    EXPECT_TRUE(j["profile"].contains("keys"));
    // Seeded runs repeat frame for frame.
    EXPECT_EQ(runGame("--headless --level 1 --seed 5").out, r.out);
}

TEST(RunnerProgram, UnseededLevelRunsPickTheirFinishLinesAfresh) {
    // The three finish lines of level 1 differ in length, so the frames of a won run tell
    // them apart; eight runs that all took the same one would mean a fixed seed.
    std::set<int> frames;
    for (int i = 0; i < 8; ++i) {
        Result r = runGame("--headless --level 1");
        ASSERT_EQ(r.exitCode, 0);
        frames.insert(nlohmann::json::parse(r.out)["frames"].get<int>());
    }
    EXPECT_GT(frames.size(), 1u);
}

TEST(RunnerProgram, ARunOutOfTimeIsStillRunningAfterExactlyItsFrames) {
    // The boot and start-up screens take their frames of the time too: 5 s reach into the
    // run, short of where the unsteered runner loses it; two frames end before it starts, as
    // the boot scene loaded at the end of the first frame only starts in the second.
    Result r = runGame("--headless --level 3 --max-seconds 5");
    ASSERT_EQ(r.exitCode, 0);
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["result"], "running");
    EXPECT_EQ(j["frames"], 5 * 60);
    EXPECT_EQ(j["events"], nlohmann::json::array({"StartLevel_3"}));

    Result early = runGame("--headless --level 3 --max-seconds 0.034");
    ASSERT_EQ(early.exitCode, 0) << early.err;
    j = nlohmann::json::parse(early.out);
    EXPECT_EQ(j["result"], "running");
    EXPECT_EQ(j["frames"], 2);
    EXPECT_EQ(j["events"], nlohmann::json::array());
    EXPECT_NE(early.err.find("The time ran out after 0.034 s, before the run started"),
              std::string::npos)
        << early.err;
}

TEST(RunnerProgram, BadArgumentsAreRefusedWithAnError) {
    EXPECT_NE(runGame("--level abc").exitCode, 0);
    EXPECT_NE(runGame("--frames -3").exitCode, 0);
}

TEST(RunnerProgram, TheLargestLevelNumberWinsAndStaysTheLargest) {
    // Its asset is level 7, which cannot be won without steering.
    Result r = runGame("--headless --level 2147483647 --bot --seed 24301");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["result"], "win");
    EXPECT_EQ(j["events"], nlohmann::json::array({"StartLevel_2147483647", "win_2147483647"}));
    EXPECT_EQ(j["profile"]["level"], 2147483647);
}

// One run that must be refused. Exit code 3 means that consent is missing and 4 that the level has
// no asset; `says` is a part of the message expected on stderr.
struct RefusedCase {
    const char* name;
    // An "@" stands for a store path, because the table is built before the test has its temporary
    // folder.
    std::string args;
    int exitCode;
    const char* says;
};

class RunsThatDoNotStart : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RunsThatDoNotStart, SaySoAndExitWithTheirOwnCode) {
    testing_support::TempDir dir;
    const RefusedCase& c = GetParam();
    std::string args = c.args;
    if (auto at = args.find("@"); at != std::string::npos)
        args.replace(at, 1, (dir / "fresh.db").string());
    Result r = runGame(args, "XDG_DATA_HOME=" + dir.path().string());
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    auto j = nlohmann::json::parse(r.out);  // the summary keeps its form
    EXPECT_EQ(j["result"], "running");
    EXPECT_EQ(j["events"], nlohmann::json::array());
}

// The last argument names each case after its `name` field, which must be unique and made of
// characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunsThatDoNotStart,
    ::testing::Values(
        RefusedCase{"LevelZero", "--level 0", 4, "there is no level asset for level 0"},
        RefusedCase{"NegativeLevel", "--level -3", 4, "there is no level asset for level -3"},
        RefusedCase{"NoConsentInTheStore", "--store @ --level 2", 3, "the store holds no consent"},
        RefusedCase{"NoConsentForAFreshPlayer", "", 3, "the store holds no consent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerProgram, ANamedStoreIsPlayedFromAndSavedToAndNoOtherIsTouched) {
    testing_support::TempDir dir;
    const auto named = dir / "tool" / "run.db";
    writePlayer(named, 7);
    Result r =
        runGame("--store " + named.string() + " --bot --seed 24301", "XDG_DATA_HOME=" + (dir / "xdg").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["level"], 7);
    EXPECT_EQ(j["result"], "win");
    EXPECT_EQ(storedLevel(named), 8);
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
}

TEST(RunnerProgram, APlainLaunchPlaysAndKeepsThePlayersOwnProgress) {
    testing_support::TempDir dir;
    const auto own = dir / "wealth-run" / "store.db";
    // Levels 1 and 2 are the ones a runner who does not steer wins.
    writePlayer(own, 1);
    const std::string env = "XDG_DATA_HOME=" + dir.path().string();
    Result first = runGame("--seed 24301", env);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(nlohmann::json::parse(first.out)["level"], 1);
    EXPECT_EQ(storedLevel(own), 2);
    // Asked for headless, it plays headless without a word about a display.
    Result second = runGame("--headless --seed 24301", env);
    EXPECT_EQ(nlohmann::json::parse(second.out)["level"], 2);
    EXPECT_EQ(storedLevel(own), 3);
    EXPECT_EQ(second.err.find("No display"), std::string::npos) << second.err;
}

TEST(RunnerProgram, AToolRunOfALevelLeavesNoFileAnywhere) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "tmp");
    Result r = runGame("--level 2 --seed 24301",
                   "XDG_DATA_HOME=" + (dir / "xdg").string() + " TMPDIR=" + (dir / "tmp").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["result"], "win");
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

}  // namespace
