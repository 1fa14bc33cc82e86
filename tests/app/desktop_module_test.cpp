// The program without its desktop module beside it: headless runs do not need it, and what
// does need it says so instead of failing silently.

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

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class WithoutDesktopModule : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = folder_ / "runner";
        std::filesystem::copy_file(RUNNER_BINARY, program_);
        ASSERT_FALSE(std::filesystem::exists(folder_ / "runner_desktop.so"));
    }

    Outcome run(const std::string& args) {
        const auto errFile = folder_ / "stderr";
        const std::string command = program_.string() + " " + args + " 2>" + errFile.string();
        Outcome o;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return o;
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) o.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ostringstream err;
        err << std::ifstream(errFile).rdbuf();
        o.err = err.str();
        return o;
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
    EXPECT_FALSE(std::filesystem::exists(folder_ / "shot.png"));
}

TEST_F(WithoutDesktopModule, AWindowIsRefusedWithTheReason) {
    // A plain launch asks for a window first.
    const Outcome o = run("--store " + (folder_ / "store.db").string());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("runner_desktop.so"), std::string::npos) << o.err;
}

}  // namespace
