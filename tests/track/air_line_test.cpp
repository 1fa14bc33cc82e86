/*
 * Checks where an AirLine puts points, headings and elements between the road before it and the
 * part it lands on. Chain builds those three parts and links them; the tests then change the
 * curve, the landing point or the neighbours and compare with positions worked out by hand. Most
 * tests ask the air line directly, while the layout tests call Init first, because that is what
 * turns the line and moves its elements.
 */
#include "track/air_line.h"
#include "track/track_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using RoadCreator::GroupPath;
using track_testing::CountingElement;
using track_testing::ExpectNear;
using track_testing::ExpectSameRotation;

// Rises from 0 to 1 at the middle and falls back to 0 at the end. The expected heights are 3 times
// this value, so the arc peaks at 3.
const engine::FloatCurve kHill{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};

class AirLineTest : public track_testing::TrackTest {
protected:
    /// A road heading along `direction` that ends at `at`, an air line there and a part at
    /// `landing`, linked as the level runner links them.
    AirLine* Chain(Vec3 at, Vec3 direction, Vec3 landing) {
        before = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
        before->transform().setRotation(engine::lookRotation(direction));
        // The road is 10 long, so it starts 10 behind `at` in order to end there: for `at` (5, 0,
        // 0) heading along +x it starts at (-5, 0, 0). `direction` must have length 1.
        before->transform().setPosition(at - direction * 10.f);
        air = make("Air")->addComponent<AirLine>();
        // Only the position is set. The air line keeps its default rotation until Init turns it.
        air->transform().setPosition(at);
        after = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
        after->transform().setPosition(landing);
        air->Backward = before;
        air->Next = after;
        return air;
    }

    GroupPath* before = nullptr;
    AirLine* air = nullptr;
    GroupPath* after = nullptr;
};

TEST_F(AirLineTest, ArcRisesByTheCurveAndLandsOnTheNextPart) {
    Chain(Vec3(0.f), Vec3(0.f, 0.f, 1.f), Vec3(0.f, 0.f, 100.f));
    air->flyCurve = kHill;
    // Halfway along 100 units is z 50, and the curve is 1 there, which gives height 3.
    ExpectNear(air->GetPointAtTime(0.5f), Vec3(0.f, 3.f, 50.f));
    EXPECT_EQ(air->FlyingPosition(), air->GetPointAtTime(0.5f));
    ExpectNear(air->GetPointAtTime(1.f), Vec3(0.f, 0.f, 100.f));
    ExpectNear(air->GetPointAtTime(0.f), Vec3(0.f));
    // Past the end the ground track stops at B while the height follows the unclamped t.
    ExpectNear(air->GetPointAtTime(1.5f), Vec3(0.f, 0.f, 100.f));
}

TEST_F(AirLineTest, LandingBelowTheStartDropsAlongTheWay) {
    Chain(Vec3(0.f, 20.f, 0.f), Vec3(0.f, 0.f, 1.f), Vec3(0.f, 10.f, 100.f));
    air->flyCurve = kHill;
    // The landing is 10 lower, so half the way drops 5: 20 - 5 + 3 = 18.
    EXPECT_NEAR(air->GetPointAtTime(0.5f).y, 20.f - 5.f + 3.f * kHill.Evaluate(0.5f), 1e-5f);
    // The drop goes on past the landing, to 15 at t 1.5, although the ground position stops at the
    // end.
    EXPECT_NEAR(air->GetPointAtTime(1.5f).y, 20.f - 15.f + 3.f * kHill.Evaluate(1.5f), 1e-5f);
    // Before the start the same slope runs upwards, to 25, while z is held at 0.
    EXPECT_NEAR(air->GetPointAtTime(-0.5f).y, 20.f + 5.f, 1e-5f);
    EXPECT_EQ(air->GetPointAtTime(-0.5f).z, 0.f);
}

TEST_F(AirLineTest, DefaultCurveFliesFlyHeightAboveTheLine) {
    Chain(Vec3(0.f), Vec3(0.f, 0.f, 1.f), Vec3(0.f, 0.f, 100.f));
    // The default curve has the value 1 throughout, so even both ends lie 3 above the line.
    for (float t : {0.f, 0.3f, 1.f}) EXPECT_FLOAT_EQ(air->GetPointAtTime(t).y, 3.f);
    EXPECT_FLOAT_EQ(air->Length(), 100.f);
    EXPECT_TRUE(air->IsAirLine());
    EXPECT_FALSE(air->IsSlideLine());
}

TEST_F(AirLineTest, HeadingStaysOnTheLineToTheNextPart) {
    Chain(Vec3(0.f), Vec3(1.f, 0.f, 0.f), Vec3(100.f, -20.f, 0.f));
    air->flyCurve = kHill;
    // The heading includes the slope down to the landing, 20 over 100, but not the hill of the
    // curve, so it is the same at each `t`.
    const engine::Quat expected = engine::lookRotation(engine::normalize(Vec3(100.f, -20.f, 0.f)));
    for (float t : {0.f, 0.25f, 0.5f, 0.9f, 1.f})
        ExpectSameRotation(air->GetDirectionAtTime(t), expected);
}

TEST_F(AirLineTest, EndPointAndOutDirectionFollowTheIncomingRoad) {
    Chain(Vec3(5.f, 1.f, 0.f), Vec3(1.f, 0.f, 0.f), Vec3(0.f));
    // The end is the start plus 40 along the incoming road's heading: x 5 + 40 = 45. The landing
    // part at the origin has no influence on it.
    air->length = 40.f;
    ExpectNear(air->OutDirection(), Vec3(1.f, 0.f, 0.f));
    ExpectNear(air->EndPoint(), Vec3(45.f, 1.f, 0.f));
}

TEST_F(AirLineTest, WithoutNeighboursItsOwnHeadingAndEndStandIn) {
    air = make("Air")->addComponent<AirLine>();
    // A quarter turn about up makes the line's own forward +x, and its default length then puts
    // the end at x 100.
    air->transform().setEulerAngles(Vec3(0.f, 90.f, 0.f));
    ExpectNear(air->OutDirection(), Vec3(1.f, 0.f, 0.f));
    ExpectNear(air->EndPoint(), Vec3(100.f, 0.f, 0.f));
    ExpectNear(air->GetPointAtTime(1.f), Vec3(100.f, 3.f, 0.f));
}

// `fractions[i]` is how far along the arc element i should end up, so the list needs at least
// `count` entries.
struct LayoutCase {
    int count;
    std::vector<float> fractions;
};

// AirLineTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AirLineLayout : public AirLineTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AirLineLayout, SpreadsElementsAlongTheArcKeepingTheirSideOffsets) {
    // Entered heading along +x, so local +z of the air line is world +x after Init.
    Chain(Vec3(5.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), Vec3(105.f, 0.f, 0.f));
    air->flyCurve = kHill;
    std::vector<CountingElement*> elements;
    for (int i = 0; i < GetParam().count; ++i) {
        CountingElement* e = MakeElement(&air->gameObject(), 0.f);
        // The side offsets 0, 0.5, 1 and 1.5 must survive Init, while the 9s in y and z must be
        // replaced.
        e->transform().setLocalPosition(Vec3(0.5f * static_cast<float>(i), 9.f, 9.f));
        elements.push_back(e);
    }
    air->Init();
    ExpectSameRotation(air->transform().rotation(), engine::lookRotation(Vec3(1.f, 0.f, 0.f)));
    for (size_t i = 0; i < elements.size(); ++i) {
        const float t = GetParam().fractions[i];
        // Element 1 at 0.35, for example, keeps x 0.5, moves to z 35 and takes 3 times the curve's
        // value at 0.35 as its height.
        ExpectNear(elements[i]->transform().localPosition(),
                   Vec3(0.5f * static_cast<float>(i), 3.f * kHill.Evaluate(t), 100.f * t));
        // The air line's Init only places its elements; it does not initialise them.
        EXPECT_EQ(elements[i]->inits, 0);
    }
}

// The first element sits at 0.2 and each further one 0.15 later; a single element stays at 0.2.
INSTANTIATE_TEST_SUITE_P(Counts, AirLineLayout,
                         ::testing::Values(LayoutCase{4, {0.2f, 0.35f, 0.5f, 0.65f}},
                                           LayoutCase{1, {0.2f}}));

TEST_F(AirLineTest, WithoutAPartBeforeOrAfterElementsStayPut) {
    // Each pass builds a new chain and then cuts one link, so each neighbour is missing once while
    // the other is present.
    for (bool hasBefore : {false, true}) {
        Chain(Vec3(0.f), Vec3(1.f, 0.f, 0.f), Vec3(100.f, 0.f, 0.f));
        if (hasBefore)
            air->Next = nullptr;
        else
            air->Backward = nullptr;
        CountingElement* e = MakeElement(&air->gameObject(), 0.f);
        e->transform().setLocalPosition(Vec3(1.f, 2.f, 3.f));
        air->Init();
        EXPECT_EQ(e->transform().localPosition(), Vec3(1.f, 2.f, 3.f));
        // The road before heads along +x, so an identity rotation shows that Init did not turn the
        // line either.
        ExpectSameRotation(air->transform().rotation(), engine::identityRotation());
    }
}

}  // namespace
