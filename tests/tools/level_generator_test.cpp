// The level skeleton maker: a new level goes into a file that did not exist, or is printed;
// a level file that exists is never written over, so hand edits survive.

#include "platform/temp_dir.h"
#include "support/engine_fixture.h"
#include "support/process.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using testing_support::runProgram;

using testing_support::readFile;

// Runs the new-level command of the tool as a child process on a temporary content folder and
// judges it by its exit status, its captured output and the files it leaves. One helper points the
// tool at that folder and another finds a written level in it, so both sides work on the same
// place. Tests that need a level already on disk make it with a first run, then run the tool
// again.
class NewLevel : public ::testing::Test {
protected:
    testing_support::ProcessResult tool(const std::string& args) {
        return runProgram(RUNNER_TOOL_BINARY, "--content " + content.root().string() + " " + args);
    }
    std::filesystem::path file(const std::string& resource) {
        // The suffix is appended to the resource name: "Levels/Level11" becomes
        // Levels/Level11.json under the root.
        return content.root() / (resource + ".json");
    }
    testing_support::TempContent content;
};

TEST_F(NewLevel, MakesAChainOfPartsWithScenery) {
    ASSERT_EQ(tool("new-level Levels/Level11 --seed 4 --roads 5 --slides 1 --air-lines 1 "
                   "--theme Water --speed 12")
                  .status,
              0);
    auto level = nlohmann::json::parse(readFile(file("Levels/Level11")));
    EXPECT_EQ(level["name"], "Level11");
    EXPECT_EQ(level["components"][0]["type"], "Level");
    EXPECT_EQ(level["components"][0]["theme"], "Water");
    std::map<std::string, int> kinds;
    for (auto& child : level["children"]) {
        // The kind is read from the first component, so a child without components has none to
        // count.
        if (!child.contains("components")) continue;
        std::string type = child["components"][0]["type"];
        ++kinds[type];
        // The camera is counted but carries neither a speed nor scenery, so it must leave before
        // those checks.
        if (type == "Camera") continue;
        EXPECT_EQ(child["components"][0]["speed"], 12) << child["name"];
        // Every part carries one scenery variant per theme place, the fourth by the sea.
        auto& scenery = child["children"][0];
        ASSERT_EQ(scenery["components"][0]["type"], "EnvironmentPart");
        ASSERT_EQ(scenery["children"].size(), 4u);
        EXPECT_EQ(scenery["children"][3]["name"], "Water");
        for (auto& variant : scenery["children"]) EXPECT_FALSE(variant["children"].empty());
    }
    // Five roads and one run-out after the slide.
    EXPECT_EQ(kinds["GroupPath"], 6);
    EXPECT_EQ(kinds["GroupPath2"], 1);
    EXPECT_EQ(kinds["AirLine"], 1);
}

TEST_F(NewLevel, AFileThatExistsIsNeverWrittenOver) {
    ASSERT_EQ(tool("new-level Levels/Level3 --seed 1").status, 0);
    // A designer's hand edit.
    std::string edited = readFile(file("Levels/Level3"));
    // The searched text is exactly 11 characters long. Were it absent, find would give npos and
    // replace would throw, so the test cannot go on with an unedited file.
    edited.replace(edited.find("\"speed\": 10"), 11, "\"speed\": 13");
    // The temporary stream closes at the end of this statement, so the edit is on disk before the
    // tool runs again.
    std::ofstream(file("Levels/Level3")) << edited;

    EXPECT_NE(tool("new-level Levels/Level3 --seed 1").status, 0);
    // Another seed and road count ask for a different level, which must be refused just the same.
    EXPECT_NE(tool("new-level Levels/Level3 --seed 2 --roads 9").status, 0);
    EXPECT_EQ(readFile(file("Levels/Level3")), edited);
}

TEST_F(NewLevel, PrintingWritesNothingAndTheSeedRepeatsTheLevel) {
    auto printed = tool("new-level Levels/Level4 --seed 9 --print");
    ASSERT_EQ(printed.status, 0);
    EXPECT_FALSE(std::filesystem::exists(file("Levels/Level4")));
    ASSERT_EQ(tool("new-level Levels/Level4 --seed 9").status, 0);
    EXPECT_EQ(readFile(file("Levels/Level4")), printed.out);
    EXPECT_NE(tool("new-level Levels/Level5 --seed 10 --print").out, printed.out);
}

TEST_F(NewLevel, APathOutsideTheContentFolderIsRefused) {
    for (const char* bad : {"../Escape", "/tmp/Escape", "Levels/../../Escape"})
        EXPECT_NE(tool(std::string("new-level ") + bad).status, 0) << bad;
    // Both relative paths would end here: "Levels/../../Escape" goes down one folder and up two.
    // The absolute one is judged by its status alone.
    EXPECT_FALSE(std::filesystem::exists(content.root().parent_path() / "Escape.json"));
}

}  // namespace
