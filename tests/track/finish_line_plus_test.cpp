// The bonus flight: a part the runner flies along over balloons that fade in as she nears.

#include "core/level.h"
#include "elements/bonus_coin_element.h"
#include "elements/element_run.h"
#include "support/vector_expect.h"
#include "track/finish_line_plus.h"

#include <fmt/format.h>

namespace {

using engine::Vec3;
using testing_support::expectNear;

class FlightShape : public testing_support::EngineTest {};

TEST_F(FlightShape, FliesAheadAlongItsOwnForwardAxisOverItsHeightProfile) {
    auto* plus = make("Flight")->addComponent<FinishLinePlus>();
    plus->length = 30.f;
    plus->transform().setPosition({2.f, 1.f, 5.f});
    plus->transform().setEulerAngles({0.f, 90.f, 0.f});  // facing +x
    expectNear(plus->OutDirection(), {1.f, 0.f, 0.f}, 1e-5f);
    expectNear(plus->EndPoint(), {32.f, 1.f, 5.f}, 1e-4f);
    EXPECT_FLOAT_EQ(plus->Length(), 30.f);
    EXPECT_FALSE(plus->IsAirLine());
    // The default profile is 1 throughout: flyHeight (3) above the straight line.
    expectNear(plus->GetPointAtTime(0.5f), {17.f, 4.f, 5.f}, 1e-4f);
    expectNear(plus->FlyingPosition(), {17.f, 4.f, 5.f}, 1e-4f);
    // Past the end the ground track stops at the end point; the height follows t.
    expectNear(plus->GetPointAtTime(2.f), {32.f, 4.f, 5.f}, 1e-4f);
    // The heading is the same all the way.
    for (float t : {0.f, 0.3f, 1.f})
        EXPECT_LT(engine::angleBetween(plus->GetDirectionAtTime(t),
                                       engine::lookRotation({1.f, 0.f, 0.f})),
                  0.01f);
}

TEST(FlightFade, BalloonsShowWithin20AndVanishBeyond25) {
    struct Case {
        float distance, alpha;
    };
    for (Case c : {Case{0.f, 1.f}, Case{20.f, 1.f}, Case{22.5f, 0.5f}, Case{24.f, 0.2f},
                   Case{25.f, 0.f}, Case{40.f, 0.f}})
        EXPECT_NEAR(FinishLinePlus::FadeAlpha(c.distance, 20.f, 25.f), c.alpha, 1e-5f)
            << c.distance;
    // Equal distances make a hard edge instead of a division by zero.
    EXPECT_EQ(FinishLinePlus::FadeAlpha(19.f, 20.f, 20.f), 1.f);
    EXPECT_EQ(FinishLinePlus::FadeAlpha(21.f, 20.f, 20.f), 0.f);
}

/// A straight road, then a bonus flight with one balloon 24 units into it, hidden until then.
class FlightRun : public element_testing::ElementRun {
protected:
    void SetUp() override {
        ElementRun::SetUp();
        content.write("Levels/Level1.json", R"({"name": "Level1",
          "components": [{"type": "Level", "HealthyFoodPoints": 100}],
          "children": [
            {"name": "Road", "components": [{"type": "GroupPath", "points": [[0, 0, 0], [0, 0, 30]]},
                                            {"type": "MeshFilter"}]},
            {"name": "Flight", "components": [{"type": "FinishLinePlus", "length": 40,
                                               "bonusElements": ["Flight/Bonus"]}],
             "children": [{"name": "Bonus", "active": false, "position": [0, 0, 24],
                           "prefab": "Elements/Balloon"}]}]})");
        play();
    }
    FinishLinePlus& flight() { return *level()->gameObject().getComponentInChildren<FinishLinePlus>(); }
    BonusCoinElement& balloon() { return *flight().bonusElements.front(); }
    float alpha() { return balloon().balloonRender->ownMaterials().front()->color.a; }
};

TEST_F(FlightRun, EnteringShowsTheBalloonsWhooshesAndJumps) {
    EXPECT_FALSE(balloon().gameObject().activeSelf());
    ASSERT_TRUE(stepUntil([&] { return level()->CurrentPart() == &flight() && level()->iPath > 0; }));
    EXPECT_TRUE(flight().active);
    EXPECT_TRUE(balloon().gameObject().activeSelf());
    EXPECT_TRUE(character().Jumping());
    auto heard = sounds();
    ASSERT_FALSE(heard.empty());
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::make_pair(std::string("DM-CGS-46"), 1.f)),
              heard.end());
}

TEST_F(FlightRun, ABalloon22AndAHalfUnitsFromTheHeadIsHalfSeen) {
    ASSERT_TRUE(stepUntil([&] { return flight().active; }));
    // Freeze the run and put the balloon 22.5 units ahead of the runner's head.
    engine->time().setTimeScale(0.f);
    step();
    const Vec3 head = character().Head()->transform().position();
    balloon().transform().setPosition(head + Vec3(0.f, 0.f, 22.5f));
    step();
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    balloon().transform().setPosition(head + Vec3(0.f, 19.f, 0.f));
    step();
    EXPECT_NEAR(alpha(), 1.f, 1e-4f);

    // Once the flight is left the balloons keep the look they had.
    flight().Exit();
    balloon().transform().setPosition(head + Vec3(0.f, 0.f, 30.f));
    step();
    EXPECT_NEAR(alpha(), 1.f, 1e-4f);
}

}  // namespace
