// The program in an installed layout (its content and desktop module in the folders set
// relative to the program's own) plays what was installed there, not the source tree's
// content; --content still chooses another folder.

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

namespace fs = std::filesystem;

using InstalledOutcome = testing_support::CommandRun;

// Gives each test its own installed copy under a temporary folder: the program in prefix/games,
// with content and module at the paths set relative to it. Tests may delete from the copy without
// touching the source tree.
class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path programs = root_ / "prefix" / "games";
        fs::create_directories(programs);
        program_ = programs / "wealth-run";
        fs::copy_file(RUNNER_BINARY, program_);
        content_ = (programs / RUNNER_INSTALLED_CONTENT).lexically_normal();
        // Only the parent is made here: the copy creates the last folder itself, but not the ones
        // above it.
        fs::create_directories(content_.parent_path());
        fs::copy(RUNNER_CONTENT_DIR, content_, fs::copy_options::recursive);
        // The normal form folds any ".." away, and the missing-module test searches stderr for
        // exactly this string.
        module_ = (programs / RUNNER_INSTALLED_MODULE_DIR / "runner_desktop.so").lexically_normal();
        fs::create_directories(module_.parent_path());
        fs::copy_file(RUNNER_MODULE_BINARY, module_);
    }

    // `env` goes before the program's path as NAME=value words, so it holds for that one run.
    InstalledOutcome run(const std::string& args, const std::string& env = "") {
        return testing_support::runCommand(env + " " + program_.string() + " " + args);
    }

    testing_support::TempDir root_;
    fs::path program_;
    fs::path content_;
    fs::path module_;
};

// The exit code when the content has no asset for the level asked for.
constexpr int kExitNoLevel = 4;

TEST_F(InstalledLayout, PlaysTheInstalledContent) {
    // A first run that succeeds shows the copy is complete, so the later failure can only come
    // from the file removed in between.
    ASSERT_EQ(run("--headless --level 1 --max-seconds 7").exitCode, 0);
    // The source tree still has the level: only the installed content can lack it.
    fs::remove(content_ / "Levels" / "Level1.json");
    const InstalledOutcome o = run("--headless --level 1 --max-seconds 7");
    EXPECT_EQ(o.exitCode, kExitNoLevel) << o.err;
}

TEST_F(InstalledLayout, AContentFolderNamedOnTheCommandLineWins) {
    // With the level gone from the installed content, exit code 0 needs the folder named by
    // --content.
    fs::remove(content_ / "Levels" / "Level1.json");
    const InstalledOutcome o = run(std::string("--headless --level 1 --max-seconds 7 --content ") +
                          RUNNER_CONTENT_DIR);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("\"level\":1"), std::string::npos) << o.out;
}

TEST_F(InstalledLayout, TakesPicturesWithTheInstalledModule) {
    const fs::path picture = root_ / "shot.png";
    // The offscreen driver needs no display, and LP_NUM_THREADS keeps Mesa's software renderer to
    // two threads.
    const InstalledOutcome o = run("--screenshot " + picture.string() + " --scene Main --size 90x160",
                          "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2");
    if (o.exitCode == 3) GTEST_SKIP() << "No OpenGL 3.3 context can be made here";
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(fs::exists(picture));
}

TEST_F(InstalledLayout, AMissingModuleIsNamedWhereItWasLookedFor) {
    fs::remove(module_);
    const InstalledOutcome o = run("--screenshot " + (root_ / "shot.png").string() + " --scene Main",
                          "SDL_VIDEODRIVER=offscreen");
    // The message has to name both places that were tried: the installed module folder and the
    // program's own folder.
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find(module_.string()), std::string::npos) << o.err;
    EXPECT_NE(o.err.find((program_.parent_path() / "runner_desktop.so").string()),
              std::string::npos)
        << o.err;
}

}  // namespace
