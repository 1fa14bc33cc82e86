// The one rule for files from outside: a regular file (after links), under the cap, read
// without ever waiting; anything else is refused with its reason.

#include "engine/outside_file.h"

#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Case {
    const char* name;
    // Makes the file to read under `dir` and returns it.
    std::function<fs::path(const TempDir& dir)> make;
    const char* problem;  // empty: read whole
    bool missing = false;
};

class OutsideFiles : public ::testing::TestWithParam<Case> {};

TEST_P(OutsideFiles, AreReadWholeOrRefusedWithTheReason) {
    TempDir dir;
    fs::path file = GetParam().make(dir);
    engine::OutsideFile read = engine::readOutsideFile(file, 16);
    if (*GetParam().problem == '\0') {
        ASSERT_TRUE(read.text) << read.problem;
        EXPECT_EQ(*read.text, std::string(16, 'x'));
    } else {
        EXPECT_FALSE(read.text);
        EXPECT_EQ(read.problem.rfind(GetParam().problem, 0), 0u) << read.problem;
    }
    EXPECT_EQ(read.missing, GetParam().missing);
}

fs::path text(const TempDir& dir, size_t bytes) {
    std::ofstream(dir / "f") << std::string(bytes, 'x');
    return dir / "f";
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutsideFiles,
    ::testing::Values(
        Case{"AFileAtTheCap", [](const TempDir& d) { return text(d, 16); }, ""},
        Case{"ALinkToAFile",
             [](const TempDir& d) {
                 fs::create_symlink(text(d, 16), d / "link");
                 return d / "link";
             },
             ""},
        Case{"OneByteOverTheCap", [](const TempDir& d) { return text(d, 17); },
             "is larger than 16 bytes"},
        Case{"Missing", [](const TempDir& d) { return d / "none"; }, "does not exist", true},
        Case{"AFolder", [](const TempDir& d) { return d.path(); }, "is not a regular file"},
        // Opening a pipe without a writer, or reading it, would wait for ever.
        Case{"APipe",
             [](const TempDir& d) {
                 mkfifo((d / "pipe").c_str(), 0644);
                 return d / "pipe";
             },
             "is not a regular file"},
        // Reading it would never end.
        Case{"ALinkToADeviceWithoutEnd",
             [](const TempDir& d) {
                 fs::create_symlink("/dev/zero", d / "zero");
                 return d / "zero";
             },
             "is not a regular file"},
        Case{"UnderAFile", [](const TempDir& d) { return text(d, 3) / "inside"; },
             "cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
