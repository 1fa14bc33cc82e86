// The content checker builds each level and finish line as a run would and reports parts
// without length, elements outside every part and healthy food worth nothing.

#include "support/engine_fixture.h"
#include "support/process.h"

#include <filesystem>

namespace {

// One way to break the content: `text` is written to `file`, and the checker's output must contain
// `says`. `name` becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct BrokenCase {
    const char* name;
    const char* file;
    const char* text;
    const char* says;
};

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

// Runs once for each case on a fresh copy of the shipped content, so one broken file cannot affect
// the next case.
TEST_P(BrokenLevel, IsReportedByTheChecker) {
    testing_support::TempContent content;
    std::filesystem::copy(RUNNER_CONTENT_DIR, content.root(),
                          std::filesystem::copy_options::recursive);
    const BrokenCase& c = GetParam();
    // Written after the copy, so this text wins over a shipped file of the same name.
    content.write(c.file, c.text);
    auto r = testing_support::runProgram(RUNNER_TOOL_BINARY,
                                         "--content " + content.root().string() + " check");
    EXPECT_NE(r.status, 0);
    // Only the expected sentence is searched for, so other reports may stand beside it. The full
    // output is printed when it is missing.
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
}

// Each case has a single flaw. The first has a road 30 long but food worth 0; the second has food
// worth 50 but a part with one point, which spans no distance. The third puts the coin beside the
// road as a sibling, not under it as a child. The last gives a finish line a single point. The
// lambda turns `name` into the test suffix, as in IsReportedByTheChecker/APartOfOnePoint.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevel,
    ::testing::Values(
        BrokenCase{"HealthyFoodWorthNothing", "Levels/Level3.json",
                   R"({"name": "Level3", "components": [{"type": "Level", "HealthyFoodPoints": 0}],
                       "children": [{"name": "Road", "components": [{"type": "GroupPath",
                                     "points": [[0, 0, 0], [0, 0, 30]]}]}]})",
                   "Levels/Level3: HealthyFoodPoints is 0"},
        BrokenCase{"APartOfOnePoint", "Levels/Level4.json",
                   R"({"name": "Level4", "components": [{"type": "Level", "HealthyFoodPoints": 50}],
                       "children": [{"name": "Lonely", "components": [{"type": "GroupPath",
                                     "points": [[0, 0, 0]]}]}]})",
                   "Levels/Level4: part 'Lonely' of level 'Level4' has no length"},
        BrokenCase{"AnElementBesideTheParts", "Levels/Level5.json",
                   R"({"name": "Level5", "components": [{"type": "Level", "HealthyFoodPoints": 50}],
                       "children": [{"name": "Road", "components": [{"type": "GroupPath",
                                     "points": [[0, 0, 0], [0, 0, 30]]}]},
                                    {"name": "Stray", "prefab": "Elements/Coin"}]})",
                   "Levels/Level5: element 'Stray' (CoinElement) lies outside every part"},
        BrokenCase{"AFinishLineOfOnePoint", "FinishLine_1.json",
                   R"({"name": "Finish", "components": [{"type": "FinishLine", "offCurve": true,
                       "points": [[0, 0, 40]]}]})",
                   "FinishLine_1: part 'Finish' (FinishLine) has length 0 once built"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
