// The program without its desktop module beside it: headless runs do not need it, and what
// does need it says so instead of failing silently.

#include "support/process.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

using Outcome = testing_support::CommandRun;

class WithoutDesktopModule : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = folder_ / "runner";
        std::filesystem::copy_file(RUNNER_BINARY, program_);
        // A fatal failure in SetUp keeps the test body from running, so no test passes with the
        // module present.
        ASSERT_FALSE(std::filesystem::exists(folder_ / "runner_desktop.so"));
    }

    Outcome run(const std::string& args) {
        return testing_support::runCommand(program_.string() + " " + args);
    }

    testing_support::TempDir folder_;
    std::filesystem::path program_;
};

TEST_F(WithoutDesktopModule, AHeadlessLevelRunPlaysAsEver) {
    const Outcome o = run("--headless --level 1 --max-seconds 7");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("\"level\":1"), std::string::npos) << o.out;
}

TEST_F(WithoutDesktopModule, APictureIsRefusedWithTheReason) {
    const Outcome o = run("--screenshot " + (folder_ / "shot.png").string() + " --scene Main");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("runner_desktop.so"), std::string::npos) << o.err;
    // A refused run must not leave an empty or partial picture behind.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "shot.png"));
}

TEST_F(WithoutDesktopModule, AWindowIsRefusedWithTheReason) {
    // A plain launch asks for a window first.
    const Outcome o = run("--store " + (folder_ / "store.db").string());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("runner_desktop.so"), std::string::npos) << o.err;
}

}  // namespace
