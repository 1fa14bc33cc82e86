// What the runner refuses, each with its own message on stderr and an exit code that is not
// 0, leaving what it was given as it was.

#include "support/process.h"
#include "platform/temp_dir.h"
#include "platform/common/sqlite_store.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using testing_support::TempContent;

using testing_support::runGame;
using testing_support::readFile;

// One row of the table: how to provoke a refusal and what must come of it. The arguments come from
// a function because the table is built before any test has its temporary folder.
struct Refusal {
    const char* name;
    // Writes what the case needs under `dir` and returns the arguments.
    std::function<std::string(const TempContent& dir)> arguments;
    int exitCode;
    // A part of the message that must occur in stderr, not the whole text.
    const char* message;
};

class RunnerRefuses : public ::testing::TestWithParam<Refusal> {};

// The folder is made before `arguments` writes into it and lives until the test ends, so the files
// are there for the whole run.
TEST_P(RunnerRefuses, WithItsOwnMessageAndExitCode) {
    TempContent dir;
    testing_support::CommandRun o = runGame(GetParam().arguments(dir));
    EXPECT_EQ(o.exitCode, GetParam().exitCode) << o.err;
    EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
}

// Copies the whole content folder, then takes away what a level needs. `levelText` replaces
// Level1.json, or leaves the copied one when null; the finish lines FinishLine_0 to FinishLine_2
// go in either case. Returns the --content argument, quoted for the shell.
std::string contentWithout(const TempContent& dir, const char* levelText) {
    fs::copy(RUNNER_CONTENT_DIR, dir.root() / "content", fs::copy_options::recursive);
    if (levelText) dir.write("content/Levels/Level1.json", levelText);
    for (int k = 0; k < 3; ++k)
        fs::remove(dir.root() / ("content/FinishLine_" + std::to_string(k) + ".json"));
    return "--content '" + (dir.root() / "content").string() + "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerRefuses,
    ::testing::Values(
        Refusal{"MaxSecondsNotANumber",
                [](const TempContent&) { return "--level 1 --max-seconds nan"; }, 105,
                "positive number of seconds"},
        Refusal{"MaxSecondsInfinite",
                [](const TempContent&) { return "--level 1 --max-seconds inf"; }, 105,
                "positive number of seconds"},
        Refusal{"SettingsNotJson",
                [](const TempContent& d) {
                    // Not JSON in any reading, so the parse itself fails.
                    d.write("s.json", "adConfigUrl = x");
                    return "--level 1 --settings '" + (d.root() / "s.json").string() + "'";
                },
                2, "is not valid JSON"},
        Refusal{"SettingsAnArray",
                [](const TempContent& d) {
                    // Valid JSON, so it passes the parse and is refused for its top-level type,
                    // with a message of its own.
                    d.write("s.json", "[1, 2]");
                    return "--level 1 --settings '" + (d.root() / "s.json").string() + "'";
                },
                2, "is not a JSON object"},
        Refusal{"SettingsDeeplyNested",
                [](const TempContent& d) {
                    // 50000 brackets opened and closed again are well formed, so depth is the only
                    // thing left to object to.
                    d.write("s.json", std::string(50000, '[') + std::string(50000, ']'));
                    return "--level 1 --settings '" + (d.root() / "s.json").string() + "'";
                },
                2, "nested deeper than"},
        Refusal{"SettingsThatNeverEnd",
                [](const TempContent&) { return "--level 1 --settings /dev/zero"; }, 2,
                "not a regular file"},
        Refusal{
            "ContentFolderEmpty",
            [](const TempContent& d) { return "--level 1 --content '" + d.root().string() + "'"; },
            2, "holds no game"},
        Refusal{"LevelWithoutPartsNorFinishLines",
                [](const TempContent& d) {
                    // The replacement level has a Level component but no parts, and the finish
                    // lines are gone as well, so there is nothing to build a track from.
                    return "--level 1 " +
                           contentWithout(
                               d, R"({"name": "Level1", "components": [{"type": "Level"}]})");
                },
                7, "The run did not start: level 'Level1' has no active parts"},
        Refusal{
            "StoreIsAFolder",
            [](const TempContent& d) { return "--level 1 --store '" + d.root().string() + "'"; }, 6,
            "is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerStore, AFileThatIsNotAStoreIsRefusedAndLeftAsItWas) {
    TempContent dir;
    dir.write("notes.txt", "my notes, not a database");
    testing_support::CommandRun o = runGame("--level 1 --store '" + (dir.root() / "notes.txt").string() + "'");
    EXPECT_EQ(o.exitCode, 6);
    EXPECT_NE(o.err.find("is not an SQLite database"), std::string::npos) << o.err;
    EXPECT_EQ(readFile(dir.root() / "notes.txt"), "my notes, not a database");
    // One entry in the folder means that the refusal left no journal or other file beside the
    // notes.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.root()), fs::directory_iterator()), 1);
}

// The store is good when the program opens it and fails only once it has to write. The trap
// matters: a write past the limit raises SIGXFSZ, which would kill the program, but an ignored
// signal stays ignored in the programs a shell starts, so the write returns an error that can be
// reported.
TEST(RunnerStore, AStoreThatStopsSavingDuringTheRunEndsItWithAnError) {
    TempContent dir;
    fs::path file = dir.root() / "store.db";
    {
        // The block closes this store before the program opens the same file; the consent in it
        // lets the session get past that question.
        platform::SqliteStore store(file);
        store.setInt("CCPA", 1);
    }
    // A file size limit stands in for a full disk: the journal cannot grow.
    testing_support::CommandRun o = runGame("--level 1 --store '" + file.string() + "'", "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(o.exitCode, 6) << o.err;
    EXPECT_NE(o.err.find("Progress is not being saved"), std::string::npos) << o.err;
}

}  // namespace
