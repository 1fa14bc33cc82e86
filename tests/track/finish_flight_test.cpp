// The flights at the end of a run stay over the track: the bonus flight carries the runner
// and her pet along its row of balloons wherever on the road she took off, and the landing
// on the stage goes on along the finish line's runway, for each shipped finish line. The
// stage's multiplier sign is never cut by the finish line's gates.

#include "app/bot_input.h"
#include "core/character.h"
#include "elements/bonus_coin_element.h"
#include "elements/dog_animator.h"
#include "elements/player_behavior_controller.h"
#include "support/run_fixture.h"
#include "track/finish_line.h"
#include "track/finish_line_plus.h"
#include "track/finish_stage.h"
#include "track/group_path.h"
#include "engine/text_mesh.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace {

using engine::Vec3;

/// Distance across the ground from `p` to the polyline through `points`.
float offTrack(const std::vector<Vec3>& points, Vec3 p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        engine::Vec2 a(points[i].x, points[i].z), b(points[i + 1].x, points[i + 1].z), q(p.x, p.z);
        engine::Vec2 ab = b - a;
        float t = glm::dot(ab, ab) > 0.f ? std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.f, 1.f)
                                         : 0.f;
        best = std::min(best, glm::distance(q, a + ab * t));
    }
    return best;
}

/// Distance across the ground from `p` to the line through `a` and `b`, beyond them too.
float offLine(Vec3 a, Vec3 b, Vec3 p) {
    engine::Vec2 d = glm::normalize(engine::Vec2(b.x - a.x, b.z - a.z));
    engine::Vec2 q(p.x - a.x, p.z - a.z);
    return std::abs(q.x * d.y - q.y * d.x);
}

/// The shipped content with every finish line replaced by one of them, and a level 1 of the
/// test's own: a straight road, optionally followed by a shipped level's bonus flight.
class FinishFlight : public testing_support::RunTest {
protected:
    void useContent(int finishLine, const std::string& bonusFrom = "") {
        const std::filesystem::path real = RUNNER_CONTENT_DIR;
        std::filesystem::copy(real, content.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        for (int k = 0; k < 3; ++k)
            std::filesystem::copy_file(real / fmt::format("FinishLine_{}.json", finishLine),
                                       content.root() / fmt::format("FinishLine_{}.json", k),
                                       std::filesystem::copy_options::overwrite_existing);
        nlohmann::json level = nlohmann::json::parse(R"({"name": "Level1",
            "components": [{"type": "Level", "HealthyFoodPoints": 100}],
            "children": [{"name": "Road", "components": [{"type": "GroupPath",
                          "points": [[0, 0, 0], [0, 0, 40]]}, {"type": "MeshFilter"}]}]})");
        if (!bonusFrom.empty()) {
            // The bonus part keeps its name: the paths inside it start with it.
            nlohmann::json shipped = nlohmann::json::parse(std::ifstream(real / bonusFrom));
            for (const auto& part : shipped["children"])
                for (const auto& c : part.value("components", nlohmann::json::array()))
                    if (c.value("type", "") == "FinishLinePlus") level["children"].push_back(part);
            EXPECT_EQ(level["children"].size(), 2u) << bonusFrom << " has no bonus flight";
        }
        content.write("Levels/Level1.json", level.dump());
        start(content.root());
        setConsent(true);
        loadRun(1);
        game()->Play();
    }
    Character& runner() { return *game()->character; }
    Vec3 head() { return runner().Head()->transform().position(); }
    Vec3 pet() {
        return runner().playerBehaviorController->dogAnimator->transform().position();
    }
    bool stepUntil(const std::function<bool()>& done, int frames = 60 * 30) {
        for (int i = 0; i < frames && !done(); ++i) step();
        return done();
    }
    /// Steers to `x` across the road with the arrow keys before the runner reaches `at`.
    void steerTo(float x, float at) {
        ASSERT_TRUE(stepUntil([&] { return level()->GlobalTravelDistance() >= at; }));
        engine::Key key = x > 0.f ? engine::Key::Right : engine::Key::Left;
        platform.input.holdKey(key, true);
        ASSERT_TRUE(stepUntil([&] {
            return std::abs(runner().Head()->transform().localPosition().x) >= std::abs(x);
        }));
        platform.input.holdKey(key, false);
    }
    FinishLine& finishLine() { return *level()->gameObject().getComponentInChildren<FinishLine>(); }
};

class BonusFlight : public FinishFlight, public ::testing::WithParamInterface<const char*> {};

TEST_P(BonusFlight, CarriesTheRunnerAndHerPetAlongItsRowFromTheEdgeOfTheRoad) {
    useContent(0, GetParam());
    steerTo(2.8f, 30.f);
    FinishLinePlus* flight = level()->gameObject().getComponentInChildren<FinishLinePlus>();
    ASSERT_TRUE(flight);
    ASSERT_TRUE(stepUntil([&] { return level()->CurrentPart() == flight; }));
    const std::vector<Vec3> row = {flight->transform().position(), flight->EndPoint()};
    const int before = BonusCoinElement::XCount;

    // She glides in at the steering speed (10 a second), then stays over the row's line
    // however the player steers.
    platform.input.holdKey(engine::Key::Right, true);
    int frames = 0;
    float runnerOff = 0.f, petOff = 0.f;
    for (; level()->CurrentPart() == flight && !game()->Finished(); ++frames, step()) {
        if (frames < 20) continue;
        runnerOff = std::max(runnerOff, offTrack(row, head()));
        petOff = std::max(petOff, offTrack(row, pet()));
    }
    EXPECT_LT(runnerOff, 0.05f);
    EXPECT_LT(petOff, 0.05f);
    platform.input.holdKey(engine::Key::Right, false);
    EXPECT_GT(frames, 60);
    EXPECT_FALSE(game()->Finished()) << "a balloon of the row was missed";
    EXPECT_EQ(BonusCoinElement::XCount - before, int(flight->bonusElements.size()));

    // On the finish line she steers again.
    platform.input.holdKey(engine::Key::Left, true);
    step(10);
    platform.input.holdKey(engine::Key::Left, false);
    EXPECT_LT(runner().Head()->transform().localPosition().x, -1.f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, BonusFlight,
                         ::testing::Values("Levels/Level3.json", "Levels/Level5.json",
                                           "Levels/Level8.json", "Levels/Level10.json"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = std::filesystem::path(info.param).stem();
                             return name;
                         });

class Landing : public FinishFlight, public ::testing::WithParamInterface<int> {
protected:
    /// The runway: the finish line's centre line, then on to the stage.
    std::vector<Vec3> runway() {
        FinishLine& line = finishLine();
        std::vector<Vec3> points;
        for (const Vec3& s : line.EvenlySpacedPoints()) points.push_back(line.transform().transformPoint(s));
        points.push_back(game()->finishStage->transform().position());
        return points;
    }
    /// Plays the landing to the win and checks that the runner, her pet and the body they
    /// fly with stay over the runway.
    void expectLandingOverTheRunway() {
        ASSERT_TRUE(stepUntil([&] { return game()->Finished(); }));
        const std::vector<Vec3> track = runway();
        // The stage lies straight on from the end of the road.
        EXPECT_LT(offLine(track[track.size() - 3], track[track.size() - 2], track.back()), 0.05f);
        float body = 0.f, runnerOff = 0.f, petOff = 0.f;
        for (int frames = 0; game()->IsPlaying() && frames < 60 * 10; ++frames) {
            body = std::max(body, offTrack(track, runner().transform().position()));
            runnerOff = std::max(runnerOff, offTrack(track, head()));
            petOff = std::max(petOff, offTrack(track, pet()));
            step();
        }
        const float halfWidth = level()->CurrentPart()->Width();
        EXPECT_LT(body, halfWidth);
        EXPECT_LT(runnerOff, halfWidth);
        EXPECT_LT(petOff, halfWidth);
        EXPECT_FALSE(game()->IsPlaying()) << "the runner never landed";
        EXPECT_EQ(runner().gameObject().parent(), &game()->finishStage->gameObject());
    }
};

TEST_P(Landing, AfterTheLastBalloonTheRunnerFliesOnAlongTheRunwayToTheStage) {
    useContent(GetParam());
    bot::RunBot bot;
    platform.input.script = botInput(bot);
    expectLandingOverTheRunway();
    EXPECT_EQ(BonusCoinElement::XCount - 1,
              int(finishLine().gameObject().getComponentsInChildren<BonusCoinElement>().size()))
        << "the win trigger landed her, not a missed balloon";
}

TEST_P(Landing, AMissedBalloonLandsHerAlongTheRunwayToo) {
    useContent(GetParam());
    // Far to the left a balloon hanging in the middle or to the right is out of reach.
    steerTo(-2.2f, 10.f);
    expectLandingOverTheRunway();
    EXPECT_LT(BonusCoinElement::XCount - 1,
              int(finishLine().gameObject().getComponentsInChildren<BonusCoinElement>().size()));
}

/// Whether the segment from `from` to `to` passes through the box around `renderer`'s mesh.
bool crosses(const engine::MeshRenderer& renderer, Vec3 from, Vec3 to) {
    const auto* filter = renderer.gameObject().getComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->mesh().get() : nullptr;
    if (!mesh) return false;
    const engine::GameObject& o = renderer.gameObject();
    Vec3 a = o.transform().inverseTransformPoint(from);
    Vec3 d = o.transform().inverseTransformPoint(to) - a;
    float enter = 0.f, leave = 1.f;
    for (int i = 0; i < 3; ++i) {
        float lo = mesh->bounds.min()[i], hi = mesh->bounds.max()[i];
        if (std::abs(d[i]) < 1e-6f) {
            if (a[i] < lo || a[i] > hi) return false;
            continue;
        }
        float t0 = (lo - a[i]) / d[i], t1 = (hi - a[i]) / d[i];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave;
}

TEST_P(Landing, TheStagesSignIsNeverCutByTheGatesOfTheFinishLine) {
    useContent(GetParam());
    bot::RunBot bot;
    platform.input.script = botInput(bot);
    ASSERT_TRUE(stepUntil([&] { return level()->CurrentPart() == &finishLine(); }));
    // What stands on the finish line for good: its road and gates, not the balloons.
    std::vector<engine::MeshRenderer*> fixed;
    for (engine::MeshRenderer* r : finishLine().gameObject().getComponentsInChildren<engine::MeshRenderer>())
        if (!r->gameObject().getComponentInParent<BonusCoinElement>()) fixed.push_back(r);
    ASSERT_GT(fixed.size(), 4u);

    const engine::TextMesh& sign = *dynamic_cast<engine::TextMesh*>(game()->finishStage->XText());
    const engine::Camera& camera = *game()->Camera();
    int seen = 0;
    std::map<std::string, int> hidesFrom;  // a gate in the way, and the first frame it was
    for (int frame = 0; !game()->Finished() && frame < 60 * 10; ++frame, step()) {
        const engine::Transform& eye = camera.transform();
        const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        const float h = sign.characterSize, w = 0.6f * h * float(sign.text.size());
        for (float u : {-0.5f, -0.25f, 0.f, 0.25f, 0.5f})
            for (float v : {-0.4f, 0.f, 0.4f}) {
                Vec3 point = sign.transform().transformPoint({u * w, v * h, 0.f});
                Vec3 view = glm::inverse(eye.rotation()) * (point - eye.position());
                bool inView = view.z > 0.f && std::abs(view.y / view.z) < tanHalf &&
                              std::abs(view.x / view.z) < tanHalf * 9.f / 16.f;
                if (!inView) continue;
                ++seen;
                for (engine::MeshRenderer* r : fixed)
                    if (crosses(*r, eye.position(), point)) hidesFrom.emplace(r->gameObject().name(), frame);
            }
    }
    EXPECT_EQ(hidesFrom, (std::map<std::string, int>{}));
    EXPECT_GT(seen, 60 * 15) << "the sign was hardly in view";
}

INSTANTIATE_TEST_SUITE_P(Shipped, Landing, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "FinishLine_" + std::to_string(info.param);
                         });

}  // namespace
