// The content checker run as developers run it, on the shipped content and on broken copies.

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using testing_support::TempContent;

// `status` is the raw value from pclose, or -1 when the command could not be started.
struct Result {
    int status;
    std::string out;
};

// The path stands in single quotes so that spaces survive the shell. Only standard output is
// collected, so the tests match reports and not error messages.
Result check(const std::filesystem::path& content) {
    std::string command =
        std::string(RUNNER_TOOL_BINARY) + " --content '" + content.string() + "' check 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    Result r{-1, {}};
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    // pclose gives a wait status, not the exit code: on Linux an exit with 1 comes back as 256.
    // The tests therefore compare it with 0 only.
    r.status = pclose(pipe);
    return r;
}

// Each test gets its own full copy of the shipped content, so it can overwrite or delete files
// without touching the original or another test.
class ContentChecker : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(RUNNER_CONTENT_DIR, content.root(),
                              std::filesystem::copy_options::recursive);
    }
    TempContent content;
};

TEST_F(ContentChecker, FindsNothingInTheShippedContent) {
    Result r = check(content.root());
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so even one extra line fails the test.
    EXPECT_EQ(r.out, "0 problem(s)\n");
}

TEST_F(ContentChecker, ReportsALevelWithoutPartsAndTheMissingFinishLines) {
    // A level with no children gives one problem and the three removed finish lines give three
    // more, which makes the total of 4 checked at the end.
    content.write("Levels/Level1.json",
                  R"({"name": "Level1", "components": [{"type": "Level", "HealthyFoodPoints": 100}]})");
    for (int k = 0; k < 3; ++k)
        std::filesystem::remove(content.root() / ("FinishLine_" + std::to_string(k) + ".json"));
    Result r = check(content.root());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("Levels/Level1: has no active parts"), std::string::npos) << r.out;
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(r.out.find("FinishLine_" + std::to_string(k) + ": is missing"),
                  std::string::npos);
    EXPECT_NE(r.out.find("4 problem(s)"), std::string::npos) << r.out;
}

TEST_F(ContentChecker, ReportsARoadBeyondTheBuildBoundAndAMissingSceneReference) {
    // One road of two far-apart points is enough for two reports: one names the part, the other
    // the level as a whole.
    content.write("Levels/Level2.json", R"({"name": "Level2", "components": [{"type": "Level"}],
        "children": [{"name": "Road", "components": [{"type": "GroupPath",
                      "points": [[0, 0, 0], [0, 0, 12247379]]}]}]})");
    // This Gameplay component sets no fields at all; the test looks for just one of its missing
    // references.
    content.write("Scenes/Gameplay.json", R"({"roots": [{"name": "Gameplay",
        "components": [{"type": "Gameplay"}]}]})");
    Result r = check(content.root());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("Levels/Level2: part 'Road' would take about"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Levels/Level2: would take about"), std::string::npos);
    EXPECT_NE(r.out.find("Scenes/Gameplay: Gameplay does not set 'cameraController'"),
              std::string::npos);
}

TEST_F(ContentChecker, ReportsASkinThatHoldsTheGameplayScene) {
    // The skin has no run controller of its own and reaches one only through its prefab, so the
    // checker has to follow that link to report it.
    content.write("Skins/Bulldog.json", R"({"name": "Bulldog", "prefab": "Scenes/Gameplay"})");
    Result r = check(content.root());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("Skins/Bulldog: holds a run controller"), std::string::npos) << r.out;
}

}  // namespace
