// Real track parts in a real run: road segments that turn both ways, a slide, an air line and
// the appended finish line are laid end to end by the level runner, and the runner moves along
// them without jumps, also across every hand-over from one part to the next.

#include "app/bot_input.h"
#include "core/character.h"
#include "harness/run_session.h"
#include "engine/json_fields.h"
#include "support/run_fixture.h"
#include "track/air_line.h"
#include "track/finish_line.h"
#include "track/group_path.h"
#include "track/track_fixture.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using testing_support::RunTest;
using track_testing::ExpectNear;

/// A level asset built from real components and written as the resource the game loads.
class LevelAsset {
public:
    LevelAsset() : root_(std::make_unique<engine::GameObject>("Level")) {
        root_->addComponent<Level>();
    }

    RoadCreator::GroupPath& road(const std::string& name, std::vector<Vec3> points, float speed) {
        return segment<RoadCreator::GroupPath>(name, std::move(points), speed);
    }
    /// A slide whose control points were generated from its height profile.
    RoadCreator::GroupPath2& slide(const std::string& name, engine::FloatCurve curve, float speed) {
        auto& s = segment<RoadCreator::GroupPath2>(name, {}, speed);
        s.curve = std::move(curve);
        s.GeneratePointsFromCurve();
        return s;
    }
    AirLine& air(const std::string& name, float length, float flyHeight, engine::FloatCurve curve,
                 float speed) {
        auto* a = part(name).addComponent<AirLine>();
        a->length = length;
        a->flyHeight = flyHeight;
        a->flyCurve = std::move(curve);
        a->speed = speed;
        return *a;
    }
    std::string json() const { return engine::treeToJson(*root_).dump(); }

private:
    engine::GameObject& part(const std::string& name) {
        return *root_->addChild(std::make_unique<engine::GameObject>(name));
    }
    template <class Segment>
    Segment& segment(const std::string& name, std::vector<Vec3> points, float speed) {
        engine::GameObject& o = part(name);
        auto* s = o.addComponent<Segment>();
        o.addComponent<engine::MeshFilter>();
        s->points = std::move(points);
        s->speed = speed;
        return *s;
    }

    std::unique_ptr<engine::GameObject> root_;
};

/// A finish line of one straight leg, with its end marker.
std::string FinishLineAsset(float legLength) {
    engine::GameObject root("Finish");
    auto* finish = root.addComponent<FinishLine>();
    root.addComponent<engine::MeshFilter>();
    finish->offCurve = true;
    finish->points = {Vec3(0.f), Vec3(0.f, 0.f, legLength)};
    engine::GameObject* marker = root.addChild(std::make_unique<engine::GameObject>("FinalPoint"));
    finish->finalPoint = &marker->transform();
    return engine::treeToJson(root).dump();
}

/// Zero at both ends, 1 half-way, flat at all three keys: at most 3 per unit of t.
const engine::FloatCurve kChainHill{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};
/// Down 10 units over the first 256 of the slide, then level.
const engine::FloatCurve kDrop{{{0.f, 0.f, 0.f, 0.f}, {256.f, -10.f, 0.f, 0.f}}};

class ChainRun : public RunTest {
protected:
    /// A right turn, a left turn, a slide down, a flight and a last left turn before the
    /// finish line, each part at its own speed.
    void writeChain() {
        LevelAsset level;
        level.road("A", {Vec3(0.f), Vec3(0.f, 0.f, 30.f)}, 10.f);
        level.road("B", {Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(20.f, 0.f, 20.f)}, 14.f);
        level.road("C", {Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(-20.f, 0.f, 20.f)}, 18.f);
        level.slide("D", kDrop, 24.f);
        // flyHeight 2 x slope 3 over 60 units: the arc climbs at most 0.1 per unit, which
        // lengthens a step by at most 0.5 %.
        level.air("E", 60.f, 2.f, kChainHill, 12.f);
        level.road("F", {Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(-20.f, 0.f, 20.f)}, 10.f);
        content.write("Levels/Level1.json", level.json());
        for (int k = 0; k < 3; ++k)
            content.write(fmt::format("FinishLine_{}.json", k), FinishLineAsset(30.f));
    }
    LevelPart& part(size_t i) { return *level()->levelParts.at(i); }
    Vec3 position() { return game()->character->transform().position(); }
};

TEST_F(ChainRun, EachPartStartsAtTheEndOfTheOneBeforeFacingItsOutDirection) {
    writeChain();
    loadRun(1);
    ASSERT_TRUE(game());
    ASSERT_EQ(level()->levelParts.size(), 7u);

    struct Start {
        const char* name;
        Vec3 position;
        Vec3 heading;
    };
    // Worked out from the control points: B turns right to +x, C back left to +z, the slide
    // ends 10 lower after 384 units, the flight is 60 long, F turns left to -x.
    const Start expected[] = {
        {"A", Vec3(0.f), Vec3(0.f, 0.f, 1.f)},
        {"B", Vec3(0.f, 0.f, 30.f), Vec3(0.f, 0.f, 1.f)},
        {"C", Vec3(20.f, 0.f, 50.f), Vec3(1.f, 0.f, 0.f)},
        {"D", Vec3(40.f, 0.f, 70.f), Vec3(0.f, 0.f, 1.f)},
        {"E", Vec3(40.f, -10.f, 454.f), Vec3(0.f, 0.f, 1.f)},
        {"F", Vec3(40.f, -10.f, 514.f), Vec3(0.f, 0.f, 1.f)},
        {"Finish", Vec3(20.f, -10.f, 534.f), Vec3(-1.f, 0.f, 0.f)},
    };
    const engine::Transform& root = level()->transform();
    for (size_t i = 0; i < std::size(expected); ++i) {
        LevelPart& p = part(i);
        SCOPED_TRACE(p.gameObject().name());
        EXPECT_EQ(p.gameObject().name(), expected[i].name);
        ExpectNear(p.transform().position(), root.transformPoint(expected[i].position), 1e-3f);
        ExpectNear(p.transform().forward(), root.transformDirection(expected[i].heading), 1e-5f);
        if (i == 0) continue;
        LevelPart& before = part(i - 1);
        ExpectNear(p.transform().position(), before.EndPoint(), 1e-4f);
        ExpectNear(p.transform().forward(), before.OutDirection(), 1e-5f);
        // Where the runner leaves one part is where she picks up the next.
        ExpectNear(p.GetPointAtTime(0.f), before.GetPointAtTime(1.f), 1e-3f);
    }
    auto* finish = dynamic_cast<FinishLine*>(&part(6));
    ASSERT_TRUE(finish && finish->finalPoint);
    ExpectNear(finish->finalPoint->position(), root.transformPoint(Vec3(-10.f, -10.f, 534.f)),
               1e-3f);
    float withoutFinish = 0.f;
    for (size_t i = 0; i < 6; ++i) withoutFinish += part(i).Length();
    EXPECT_FLOAT_EQ(level()->Length(), withoutFinish);
}

TEST_F(ChainRun, TheRunnerMovesNoFurtherThanOneFrameOfTravelAlsoAcrossEveryChange) {
    writeChain();
    loadRun(1);
    game()->Play();
    constexpr float kFrame = 1.f / 60.f;
    // A step on the flight is up to 0.5 % longer than the distance travelled.
    auto bound = [](float travel) { return travel * 1.01f + 1e-4f; };

    Vec3 last = position();
    int changes = 0;
    bool afterChange = false;
    float remaining = 0.f;  // of the part just left, when the change came
    for (int frame = 0; frame < 6000 && game()->IsPlaying(); ++frame) {
        const int partBefore = level()->iPath;
        const float speed = game()->Speed;
        const float travelled = level()->TravelDistance();
        const float partLength = level()->CurrentPart()->Length();
        step();
        const Vec3 now = position();
        const float moved = glm::distance(now, last);
        SCOPED_TRACE(fmt::format("frame {} on part {}", frame, partBefore));
        if (level()->iPath != partBefore) {
            // The frame of the change: the remainder beyond the end is dropped and the
            // character stays where she was.
            ++changes;
            const float dropped = travelled + speed * kFrame - partLength;
            EXPECT_GT(dropped, 0.f);
            EXPECT_LE(dropped, speed * kFrame);
            EXPECT_EQ(now, last);
            remaining = partLength - travelled;
            afterChange = true;
        } else if (afterChange) {
            // The next frame: placed on the new part at one frame's travel at its speed, so she
            // covers what was left of the old part plus that.
            LevelPart* current = level()->CurrentPart();
            const float travel = speed * kFrame;
            EXPECT_FLOAT_EQ(level()->TravelDistance(), travel);
            ExpectNear(now, current->GetPointAtTime(travel / current->Length()), 1e-4f);
            ExpectNear(current->GetPointAtTime(0.f), current->Backward->GetPointAtTime(1.f), 1e-3f);
            EXPECT_LE(moved, bound(remaining + travel))
                << "left " << remaining << ", travel " << travel;
            afterChange = false;
        } else {
            EXPECT_LE(moved, bound(speed * kFrame));
        }
        last = now;
    }
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Win));
    // Six hand-overs, then the runner passes the end of the finish line.
    EXPECT_EQ(changes, 7);
}

/// The ten levels and three finish lines the game ships, played by the bot: most of them
/// cannot be won without steering.
class ContentLevel : public RunTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        RunTest::SetUp();
        start(RUNNER_CONTENT_DIR);
        setConsent(true);
        logs.clear();
        platform.input.script = botInput(bot);
    }
    bot::RunBot bot;
};

TEST_P(ContentLevel, IsChainedWithoutSeamsAndTheBotWinsItWithoutComplaint) {
    RunSession session(GetParam(), 300.f);
    while (session.step() && !(game() && game()->IsPlaying())) {
    }
    ASSERT_TRUE(game() && level());
    const std::vector<LevelPart*>& parts = level()->levelParts;
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts.back()->typeName(), "FinishLine");
    for (size_t i = 1; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i]->gameObject().name());
        ExpectNear(parts[i]->transform().position(), parts[i - 1]->EndPoint(), 1e-3f);
        ExpectNear(parts[i]->transform().forward(), parts[i - 1]->OutDirection(), 1e-5f);
        ExpectNear(parts[i]->GetPointAtTime(0.f), parts[i - 1]->GetPointAtTime(1.f), 1e-3f);
    }

    RunSummary summary = session.play();
    EXPECT_EQ(summary.result, "win");
    EXPECT_EQ(summary.profileLevel, GetParam() + 1);
    // Only the notices the game always gives: first launch and every change of state.
    for (const engine::log::Entry& e : logs.entries()) {
        if (e.level == engine::log::Level::Info) continue;
        const bool expected = e.level == engine::log::Level::Warning &&
                              (e.text.starts_with("Change state to: ") ||
                               e.text == "Init game data!" || e.text == "Init shop data!");
        EXPECT_TRUE(expected) << e.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentLevel, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
