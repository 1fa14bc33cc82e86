// Content a run cannot stand on: the run does not start, says why, and nothing crashes.

#include "harness/run_session.h"
#include "meta/shop_manager.h"
#include "support/run_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace {


using testing_support::RunTest;

// The game's own gameplay scene with one field of its run controller taken out.
std::string gameplaySceneWithout(const std::string& field) {
    // Starts from the scene the game ships, so a case differs from real content by the one field
    // removed. If the file cannot be read, the parse throws and the test fails there.
    std::ifstream in(std::filesystem::path(RUNNER_CONTENT_DIR) / "Scenes/Gameplay.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    // Looks only at the components of root objects, not at their children. Erasing a key that is
    // absent does nothing, so a misspelt field would hand back an intact scene.
    for (auto& root : scene["roots"])
        if (root.contains("components"))
            for (auto& c : root["components"])
                if (c["type"] == "Gameplay") c.erase(field);
    return scene.dump();
}

// Needed ahead of the table row: the row's callback takes the fixture, and the fixture's base
// class takes the row as its parameter.
class BrokenRunContent;

// One way to break the content. The name ends up in the test's name, and `why` is a piece of the
// text that the setup problem must contain.
struct BrokenRun {
    const char* name;
    std::function<void(BrokenRunContent&)> breakIt;
    const char* why;
};

// The table's lambdas stand outside the class, so the helpers they call are made public here.
class BrokenRunContent : public RunTest, public ::testing::WithParamInterface<BrokenRun> {
public:
    using RunTest::content;
    using RunTest::writeFinishLines;
    using RunTest::writeLevel;
};

TEST_P(BrokenRunContent, DoesNotStartAndSaysWhy) {
    // Sound content is written first and then damaged, all before the engine starts on it, so the
    // damage is the only reason for the run to fail.
    writeFinishLines(10);
    writeLevel(1, {{"A", 10, 10}});
    GetParam().breakIt(*this);
    start(content.root());
    setConsent(true);

    RunSession session(1, 60.f);
    int framesOfTheRun = 0;  // after the start-up screens
    while (session.step())
        if (Gameplay::Instance) ++framesOfTheRun;
    EXPECT_FALSE(session.started());
    // Neither won nor lost: a run that never started leaves the summary in its running state.
    EXPECT_EQ(session.summary().result, "running");
    EXPECT_LT(framesOfTheRun, 5) << "it stops at once instead of waiting for the time to run out";
    ASSERT_TRUE(Gameplay::Instance);
    EXPECT_NE(Gameplay::Instance->SetupProblem().find(GetParam().why), std::string::npos)
        << Gameplay::Instance->SetupProblem();
    // Exactly one line, so the failure is reported but not repeated on later frames.
    EXPECT_EQ(logs.count(engine::log::Level::Error, "The run cannot start"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenRunContent,
    ::testing::Values(
        BrokenRun{"LevelWithoutPartsAndFinishLines",
                  [](BrokenRunContent& t) {
                      // Rewrites level 1 with an empty list of parts and removes FinishLine_0 to
                      // FinishLine_2, which leaves no stretch of road from either source.
                      t.writeLevel(1, {});
                      for (int k = 0; k < 3; ++k)
                          std::filesystem::remove(t.content.root() /
                                                  ("FinishLine_" + std::to_string(k) + ".json"));
                  },
                  "has no active parts"},
        BrokenRun{"NoCameraController",
                  [](BrokenRunContent& t) {
                      t.content.write("Scenes/Gameplay.json",
                                      gameplaySceneWithout("cameraController"));
                  },
                  "'cameraController'"},
        BrokenRun{"NoCharacter",
                  [](BrokenRunContent& t) {
                      t.content.write("Scenes/Gameplay.json", gameplaySceneWithout("character"));
                  },
                  "'character'"},
        BrokenRun{"NoFinishStage",
                  [](BrokenRunContent& t) {
                      t.content.write("Scenes/Gameplay.json", gameplaySceneWithout("finishStage"));
                  },
                  "'finishStage'"},
        BrokenRun{"PartWithoutLength",
                  [](BrokenRunContent& t) {
                      // The first part is sound, so the message has to pick out the one whose
                      // length is 0.
                      t.writeLevel(1, {{"A", 10, 10}, {"Flat", 0, 10}});
                  },
                  "part 'Flat'"},
        BrokenRun{"RoadTooLongToBuild",
                  [](BrokenRunContent& t) {
                      // A road point of 12,247,379 where 12.2 was meant.
                      t.content.write("Levels/Level1.json", R"({"name": "Level1",
                          "components": [{"type": "Level"}], "children": [{"name": "Road",
                          "components": [{"type": "GroupPath",
                                          "points": [[0, 0, 0], [0, 0, 12247379]]}]}]})");
                  },
                  "beyond the bound"},
        BrokenRun{"NoLevelAsset",
                  [](BrokenRunContent& t) {
                      std::filesystem::remove(t.content.root() / "Levels/Level1.json");
                  },
                  "no level to play"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, ASkinThatHoldsTheGameplaySceneStartsNoSecondRun) {
    writeFinishLines(10);
    writeLevel(1, {{"A", 10, 10}});
    // The only skin in the shop has the gameplay scene as its prefab, so making the skin brings a
    // second run controller into the running scene.
    content.write(
        "ShopData.json",
        R"({"name": "ShopData", "components": [{"type": "ShopData", "skinList": ["Loop"]}]})");
    content.write("Skins/Loop.json", R"({"name": "Loop", "prefab": "Scenes/Gameplay"})");
    start(content.root());
    setConsent(true);

    RunSession session(1, 60.f);
    // Stops as soon as the run starts. The cap of 600 frames turns a run that never starts into a
    // failed check instead of an endless loop.
    for (int frame = 0; frame < 600 && !session.started(); ++frame) session.step();
    ASSERT_TRUE(Gameplay::Instance);
    EXPECT_TRUE(session.started());
    EXPECT_TRUE(Gameplay::Instance->SetupProblem().empty());
    EXPECT_EQ(logs.count(engine::log::Level::Error, "second run controller"), 1);
    // The run's own controller and the copy in the skin. A third would mean that the copy had set
    // itself up and loaded the skin again.
    EXPECT_EQ(world().findObjectsOfType<Gameplay>(true).size(), 2u)
        << "the copy inside the skin stays idle";
}

}  // namespace
