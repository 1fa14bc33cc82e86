/*
 * Checks that writeFileAtomically either replaces the whole file or leaves the target as it was,
 * judging by what is in the folder afterwards.
 */
#include "platform/common/atomic_file.h"

#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using testing_support::TempDir;

namespace {

using testing_support::readFile;

}  // namespace

TEST(AtomicFile, ReplacesTheWholeTextAndLeavesNoTemporaryFile) {
    TempDir dir;
    auto file = dir / "schedule.json";
    ASSERT_TRUE(platform::writeFileAtomically(file, "a long first text"));
    ASSERT_TRUE(platform::writeFileAtomically(file, "short"));
    EXPECT_EQ(readFile(file), "short");
    // A single entry means the temporary file is gone too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, AFailedReplacementLeavesTheOldOneAndSaysWhy) {
    TempDir dir;
    // A folder with something in it cannot be replaced by a file.
    auto target = dir / "taken";
    std::filesystem::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(target, "text", &error));
    // The message has to name the target, so that a log line tells which file could not be
    // written.
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));

    // Missing parent folders make the write fail; they are not created.
    EXPECT_FALSE(platform::writeFileAtomically(dir / "no" / "such" / "folder.json", "x", &error));
}
