/*
 * Checks how the distance stored on an element becomes a place on a road: distances add up through
 * nested groups, are divided by the road's length, clamped to 0 to 1 and turned into a point and a
 * direction of the path. Two routes lead there: the road's Init, which places and sets up its
 * active elements, and UpdatePosition, which works on one element. Several cases depend on which
 * of the two runs first. Further ones cover a slide, elements without a road and blocks shown by a
 * list of flags.
 */
#include "elements/element.h"
#include "track/track_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Vec3;
using RoadCreator::GroupPath;
using track_testing::CountingElement;
using track_testing::ExpectNear;
using track_testing::ExpectSameRotation;

struct FractionCase {
    float distance;
    float length;
    float expected;
};

class PlacementFractionCases : public ::testing::TestWithParam<FractionCase> {};

TEST_P(PlacementFractionCases, ClampsToTheSegment) {
    EXPECT_FLOAT_EQ(PlacementFraction(GetParam().distance, GetParam().length), GetParam().expected);
}

// The cases without a usable quotient matter most: 0/0 and NaN have to give 0, and 5/0, which is
// infinite, ends at 1. Otherwise a NaN could reach the element's transform.
INSTANTIATE_TEST_SUITE_P(
    Distances, PlacementFractionCases,
    ::testing::Values(FractionCase{25.f, 50.f, 0.5f}, FractionCase{-3.f, 50.f, 0.f},
                      FractionCase{80.f, 50.f, 1.f}, FractionCase{50.f, 50.f, 1.f},
                      FractionCase{0.f, 0.f, 0.f}, FractionCase{5.f, 0.f, 1.f},
                      FractionCase{std::numeric_limits<float>::quiet_NaN(), 50.f, 0.f}));

class ElementTest : public track_testing::TrackTest {
protected:
    // The points are 10 apart, yet the expectations below divide by 10.5: that is the length the
    // road uses for its fractions.
    GroupPath* Road() { return MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)}); }
};

TEST_F(ElementTest, PositionAddsUpNestedGroups) {
    GroupPath* road = Road();
    GroupElement* outer = MakeGroup(&road->gameObject(), 10.f);
    GroupElement* inner = MakeGroup(&outer->gameObject(), 5.f);
    CountingElement* member = MakeElement(&inner->gameObject(), 2.f);
    EXPECT_FLOAT_EQ(member->Position(), 2.f);  // links are not resolved yet
    outer->Init();
    EXPECT_EQ(member->groupElement.get(), inner);
    EXPECT_EQ(inner->groupElement.get(), outer);
    EXPECT_EQ(outer->groupElement.get(), nullptr);
    EXPECT_EQ(member->groupPath.get(), road);
    // Init on the outer group resolved the links all the way down, so the position is now 2 + 5 +
    // 10 = 17, while the local one stays at the element's own 2.
    EXPECT_FLOAT_EQ(member->Position(), 17.f);
    EXPECT_FLOAT_EQ(member->LocalPosition(), 2.f);
    EXPECT_FLOAT_EQ(outer->GetLength(), 17.f);
}

TEST_F(ElementTest, SegmentBuildPlacesEveryElementAndSetsItUp) {
    GroupPath* road = Road();
    CountingElement* loose = MakeElement(&road->gameObject(), 3.f);
    CountingElement* beyond = MakeElement(&road->gameObject(), 40.f);
    CountingElement* before = MakeElement(&road->gameObject(), -2.f);
    GroupElement* group = MakeGroup(&road->gameObject(), 2.f);
    CountingElement* member = MakeElement(&group->gameObject(), 5.f);
    CountingElement* hidden = MakeElement(&road->gameObject(), 4.f);
    // An inactive element is left out of the build: it keeps the place given here, gets no Init
    // and is missing from the road's list.
    hidden->gameObject().setActive(false);
    hidden->transform().setPosition(Vec3(9.f));

    road->Init();
    ExpectNear(loose->transform().position(), road->GetPointAtTime(3.f / 10.5f));
    // 40 lies past the length of 10.5 and -2 before the start, so both are clamped to an end of
    // the road.
    EXPECT_EQ(beyond->transform().position(), Vec3(0.f, 0.f, 10.f));
    EXPECT_EQ(before->transform().position(), Vec3(0.f));
    // The group stands at 2 and the member at 5 within it, so the member is placed at 7.
    ExpectNear(member->transform().position(), road->GetPointAtTime(7.f / 10.5f));
    ExpectSameRotation(member->transform().rotation(), road->GetDirectionAtTime(7.f / 10.5f));
    EXPECT_EQ(hidden->transform().position(), Vec3(9.f));
    EXPECT_EQ(loose->inits, 1);
    EXPECT_EQ(member->inits, 1);
    EXPECT_EQ(hidden->inits, 0);
    // The group itself, its member and the three loose ones, in hierarchy order.
    ASSERT_EQ(road->Elements().size(), 5u);
    EXPECT_EQ(road->Elements()[3].get(), group);
    EXPECT_EQ(road->Elements()[4].get(), member);
}

TEST_F(ElementTest, PlacementUnderARotatedSegmentFollowsTheRoad) {
    engine::GameObject* parent = make("Parent");
    parent->transform().setEulerAngles(Vec3(0.f, -90.f, 0.f));
    parent->transform().setPosition(Vec3(0.f, 1.f, 0.f));
    GroupPath* road = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)}, parent);
    CountingElement* e = MakeElement(&road->gameObject(), 10.5f);
    road->Init();
    // 10.5 is the full length, so the element stands at the road's end (0, 0, 10). The parent's
    // turn of -90 degrees about y takes that to (-10, 0, 0), and its offset lifts it to y 1.
    ExpectNear(e->transform().position(), Vec3(-10.f, 1.f, 0.f));
    ExpectSameRotation(e->transform().rotation(), engine::eulerToQuat(Vec3(0.f, -90.f, 0.f)));
}

TEST_F(ElementTest, UpdatePositionMovesOnlyOnAnInitialisedRoadAndOnlyOnChange) {
    GroupPath* road = Road();
    CountingElement* e = MakeElement(&road->gameObject(), 4.f);
    e->transform().setPosition(Vec3(7.f));
    e->UpdatePosition();  // the road is not built yet
    EXPECT_EQ(e->groupPath.get(), road);
    EXPECT_EQ(e->transform().position(), Vec3(7.f));

    road->Init();
    // SetPosition only stores the distance; the transform follows with the next UpdatePosition.
    e->SetPosition(6.f);
    EXPECT_NE(e->transform().position(), road->GetPointAtTime(6.f / 10.5f));  // not until placed
    e->UpdatePosition();
    ExpectNear(e->transform().position(), road->GetPointAtTime(6.f / 10.5f));

    // What is compared is the distance, not the transform, so an object moved by hand is not
    // brought back.
    e->transform().setPosition(Vec3(-1.f));
    e->UpdatePosition();  // same distance as last time: stays where it was put
    EXPECT_EQ(e->transform().position(), Vec3(-1.f));
}

TEST_F(ElementTest, DistanceOfExactlyTheInitialMarkIsNeverPlacedByUpdate) {
    GroupPath* road = Road();
    road->Init();
    // Made after the road's Init, so the build has not placed it. Its distance equals the
    // remembered value a new element starts with, and therefore counts as unchanged.
    CountingElement* e = MakeElement(&road->gameObject(), 0.001f);
    e->transform().setPosition(Vec3(3.f));
    e->UpdatePosition();
    EXPECT_EQ(e->transform().position(), Vec3(3.f));
}

TEST_F(ElementTest, SlideSegmentIsNotAPlainRoadForUpdates) {
    auto* slide = MakeSegment<RoadCreator::GroupPath2>({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
    CountingElement* e = MakeElement(&slide->gameObject(), 5.f);
    slide->Init();
    ExpectNear(e->transform().position(), slide->GetPointAtTime(5.f / 10.5f));
    EXPECT_EQ(e->inits, 1);
    e->SetPosition(1.f);
    e->UpdatePosition();
    // The slide's own Init did place the element, but UpdatePosition finds no GroupPath for it. It
    // stays at distance 5 although 1 is stored.
    EXPECT_EQ(e->groupPath.get(), nullptr);
    ExpectNear(e->transform().position(), slide->GetPointAtTime(5.f / 10.5f));
}

TEST_F(ElementTest, ElementOutsideAnyRoadOnlyRefreshesLinks) {
    GroupElement* group = MakeGroup(nullptr, 3.f);
    CountingElement* e = MakeElement(&group->gameObject(), 1.f);
    e->UpdatePosition();
    EXPECT_EQ(e->groupElement.get(), group);
    EXPECT_EQ(e->groupPath.get(), nullptr);
    // The group link alone is enough for the sum 1 + 3; without a road there is no point to move
    // to.
    EXPECT_FLOAT_EQ(e->Position(), 4.f);
    EXPECT_EQ(e->transform().position(), Vec3(0.f));
}

TEST_F(ElementTest, EmptyGroupHasLengthOfItsOwnPosition) {
    GroupElement* group = MakeGroup(nullptr, 3.f);
    // The group is itself the last element of its own list.
    EXPECT_FLOAT_EQ(group->GetLength(), 3.f);
    // A hidden group drops out of its own list too, which leaves nothing to measure.
    group->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(group->GetLength(), 0.f);
}

// The flags given to the block before Init, and the flags and visibility expected after it.
struct BlockCase {
    std::vector<bool> actives;
    std::vector<bool> shown;
};

class BlockCases : public ElementTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockCases, ShowExactlyTheMarkedBlocks) {
    GroupPath* road = Road();
    auto* block = make("Block", &road->gameObject())->addComponent<BlockElement>();
    // The blocks have to be in place before Init, which compares their number with the number of
    // flags.
    for (int i = 0; i < 3; ++i) block->blocks.emplace_back(make("Part", &block->gameObject()));
    block->actives = GetParam().actives;
    road->Init();
    // Init writes the replaced list back: two flags for three blocks turn into three times false.
    EXPECT_EQ(block->actives, GetParam().shown);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(block->blocks[i]->activeSelf(), bool(GetParam().shown[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Actives, BlockCases,
    ::testing::Values(BlockCase{{true, false, true}, {true, false, true}},
                      // A list of the wrong length is replaced: every block hidden.
                      BlockCase{{true, true}, {false, false, false}},
                      BlockCase{{}, {false, false, false}}));

}  // namespace
