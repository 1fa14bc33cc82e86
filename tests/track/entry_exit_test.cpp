// What the parts do when the runner enters and leaves them in a real run: slides and air lines
// whoosh on the way in and nothing on the way out; the finish line whooshes and has the run
// controller put up the finish stage beyond its end marker; leaving it changes nothing.

#include "core/character.h"
#include "support/run_fixture.h"
#include "track/air_line.h"
#include "track/finish_line.h"
#include "track/finish_stage.h"
#include "track/group_path.h"
#include "track/track_fixture.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using engine::Vec3;
using testing_support::RunTest;
using track_testing::ExpectNear;
using track_testing::ExpectSameRotation;

/// A road, a slide, a road, a flight and a right turn: the finish line then runs along +x.
const char* const kLevel = R"({"name": "Level1", "components": [{"type": "Level"}], "children": [
  {"name": "A", "components": [{"type": "GroupPath", "speed": 20, "points": [[0, 0, 0], [0, 0, 20]]},
                               {"type": "MeshFilter"}]},
  {"name": "Slide", "components": [{"type": "GroupPath2", "speed": 20, "offCurve": true,
                                    "points": [[0, 0, 0], [0, -2, 20], [0, -2, 30]]},
                                   {"type": "MeshFilter"}]},
  {"name": "B", "components": [{"type": "GroupPath", "speed": 20, "points": [[0, 0, 0], [0, 0, 20]]},
                               {"type": "MeshFilter"}]},
  {"name": "Air", "components": [{"type": "AirLine", "speed": 20, "length": 30}]},
  {"name": "C", "components": [{"type": "GroupPath", "speed": 20,
                                "points": [[0, 0, 0], [0, 0, 20], [20, 0, 20]]},
                               {"type": "MeshFilter"}]}]})";

const char* const kFinishLine = R"({"name": "Finish", "children": [{"name": "FinalPoint"}],
  "components": [{"type": "FinishLine", "speed": 20, "offCurve": true, "finalPoint": "FinalPoint",
                  "points": [[0, 0, 0], [0, 0, 40]]},
                 {"type": "MeshFilter"}]})";

constexpr const char* kWhoosh = "DM-CGS-46";

class PartEntry : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        content.write("Levels/Level1.json", kLevel);
        for (int k = 0; k < 3; ++k)
            content.write(fmt::format("FinishLine_{}.json", k), kFinishLine);
    }
    const std::vector<platform::headless::PlayedSound>& played() { return platform.audio.played; }
    FinishLine* finishLine() { return dynamic_cast<FinishLine*>(level()->levelParts.back()); }
    FinishStage& stage() { return *game()->finishStage; }
    /// Steps until the runner has entered the part named `name`.
    void runInto(const std::string& name) {
        for (int i = 0; i < 3000 && game()->IsPlaying(); ++i) {
            if (level()->CurrentPart()->gameObject().name() == name && level()->iPath > 0) return;
            step();
        }
        FAIL() << "never reached " << name;
    }
};

TEST_F(PartEntry, EachChangeWhooshesOnlyIntoASlideAnAirLineOrTheFinish) {
    loadRun(1);
    ASSERT_TRUE(game());
    game()->Play();
    struct Change {
        std::string entered;
        std::vector<std::string> sounds;
    };
    std::vector<Change> changes;
    while (game()->IsPlaying()) {
        const int before = level()->iPath;
        const size_t heard = played().size();
        step();
        if (level()->iPath == before) {
            EXPECT_EQ(played().size(), heard) << "a sound away from a change";
            continue;
        }
        Change c{level()->CurrentPart()->gameObject().name(), {}};
        for (size_t i = heard; i < played().size(); ++i) {
            c.sounds.push_back(played()[i].name);
            EXPECT_FLOAT_EQ(played()[i].volume, 1.f);
        }
        changes.push_back(c);
    }
    using Sounds = std::vector<std::string>;
    const Change expected[] = {
        {"Slide", {kWhoosh}},   // slide entered
        {"B", {}},              // slide left: no sound
        {"Air", {kWhoosh}},     // air line entered
        {"C", {}},              // air line left
        {"Finish", {kWhoosh}},  // finish line entered
        {"Finish", {kWhoosh}},  // past its end: left and entered once more, then the win
    };
    ASSERT_EQ(changes.size(), std::size(expected));
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].entered, expected[i].entered) << i;
        EXPECT_EQ(changes[i].sounds, Sounds(expected[i].sounds)) << expected[i].entered;
    }
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Win));
}

TEST_F(PartEntry, EnteringTheFinishLinePutsUpTheStage15UnitsBeyondItsFinalPoint) {
    loadRun(1);
    game()->Play();
    FinishLine* finish = finishLine();
    ASSERT_TRUE(finish && finish->finalPoint);
    // Built on its last control point, under the finish line.
    EXPECT_EQ(finish->finalPoint->localPosition(), Vec3(0.f, 0.f, 40.f));
    EXPECT_EQ(finish->finalPoint->parent(), &finish->transform());
    EXPECT_FALSE(stage().gameObject().activeSelf());

    runInto("Finish");
    const engine::Transform& root = level()->transform();
    // The finish line starts at (20, -2, 120) heading +x: its marker is 40 further on.
    const Vec3 marker = root.transformPoint(Vec3(60.f, -2.f, 120.f));
    ExpectNear(finish->finalPoint->position(), marker, 1e-3f);
    EXPECT_EQ(finish->finalPoint->parent(), game()->transform().parent());
    EXPECT_TRUE(stage().gameObject().activeSelf());
    ExpectNear(stage().transform().position(), root.transformPoint(Vec3(75.f, -2.f, 120.f)), 1e-3f);
    ExpectSameRotation(stage().transform().rotation(),
                       engine::lookRotation(root.transformDirection(Vec3(1.f, 0.f, 0.f))));
    EXPECT_EQ(played().back().name, kWhoosh);
}

TEST_F(PartEntry, LeavingTheFinishLineChangesNothing) {
    loadRun(1);
    game()->Play();
    runInto("Finish");
    FinishLine* finish = finishLine();
    engine::Transform& s = stage().transform();
    // Moved off its place and hidden, so that a second placing would show.
    s.setPosition(Vec3(1.f, 2.f, 3.f));
    stage().gameObject().setActive(false);
    const Vec3 marker = finish->finalPoint->position();
    const size_t heard = played().size();

    finish->Exit();
    EXPECT_EQ(s.position(), Vec3(1.f, 2.f, 3.f));
    EXPECT_FALSE(stage().gameObject().activeSelf());
    EXPECT_EQ(finish->finalPoint->position(), marker);
    EXPECT_EQ(played().size(), heard);
    EXPECT_TRUE(game()->IsPlaying());
}

TEST_F(PartEntry, OutsideARunEntryStillWhooshesAndTouchesNoCharacter) {
    engine::GameObject* o = make("Parts");
    auto* slide = make("Slide", o)->addComponent<RoadCreator::GroupPath2>();
    auto* air = make("Air", o)->addComponent<AirLine>();
    auto* finish = make("Finish", o)->addComponent<FinishLine>();
    ASSERT_EQ(Gameplay::Instance, nullptr);
    for (LevelPart* part : std::vector<LevelPart*>{slide, air, finish}) {
        const size_t heard = played().size();
        part->Enter();
        part->Exit();
        ASSERT_EQ(played().size(), heard + 1) << part->typeName();
        EXPECT_EQ(played().back().name, kWhoosh);
        EXPECT_FLOAT_EQ(played().back().volume, 1.f);
    }
    EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
}

}  // namespace
