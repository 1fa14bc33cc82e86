/*
 * Builds road segments from control points and checks the samples, tangents, normals, length and
 * mesh that result. A test sets the points and any settings first and then builds, because point
 * and heading queries read the built samples. Straights and turns become separate path pieces,
 * whose samples are joined in order into one list. That list stays in the segment's local space,
 * while queries by time and the end point answer in world space. Building again replaces the
 * samples but adds to the list of pieces.
 */
#include "track/group_path.h"
#include "track/track_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Quat;
using engine::Vec3;
using RoadCreator::GroupPath;
using RoadCreator::GroupPath2;
using track_testing::ExpectNear;
using track_testing::ExpectSameRotation;

class GroupPathTest : public track_testing::TrackTest {};

// Ten units at a spacing of 0.5 make 20 steps, and so 21 samples with both ends counted.
TEST_F(GroupPathTest, StraightSegmentHas21SamplesAndLength10Point5) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
    s->Init();
    ASSERT_EQ(s->EvenlySpacedPoints().size(), 21u);
    for (size_t i = 0; i < 21; ++i)
        ExpectNear(s->EvenlySpacedPoints()[i], Vec3(0.f, 0.f, 0.5f * static_cast<float>(i)), 1e-5f);
    EXPECT_EQ(s->Tangents().size(), 21u);
    EXPECT_EQ(s->Normals().size(), 21u);
    // Length is the number of samples times the spacing, not the distance between the ends: 21 *
    // 0.5 = 10.5 for a road 10 units long.
    EXPECT_FLOAT_EQ(s->Length(), 10.5f);
    EXPECT_EQ(s->EndPoint(), Vec3(0.f, 0.f, 10.f));
    EXPECT_EQ(s->OutDirection(), Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(s->Paths().size(), 1u);
    EXPECT_TRUE(s->Initialized());
    EXPECT_FALSE(s->IsAirLine());
    EXPECT_FALSE(s->IsSlideLine());
}

// With the default share the turn takes 4 of the 20 units on either side of the corner. The first
// straight therefore ends at z = 16, and the turn begins one spacing later, at 16.5, so that the
// joint has no doubled sample.
TEST_F(GroupPathTest, TurnReplacesTheEndsOfBothLegs) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(20.f, 0.f, 20.f)});
    s->Init();
    ASSERT_EQ(s->Paths().size(), 3u);
    const auto& first = s->Paths()[0]->EvenlyPoints();
    const auto& turn = s->Paths()[1]->EvenlyPoints();
    const auto& last = s->Paths()[2]->EvenlyPoints();
    EXPECT_EQ(first.back(), Vec3(0.f, 0.f, 16.f));
    EXPECT_EQ(turn.front(), Vec3(0.f, 0.f, 16.5f));
    for (const Vec3& p : turn) {
        EXPECT_LT(p.x, 4.f);
        EXPECT_LE(p.z, 20.f + 1e-5f);
    }
    // The turn emits a sample when a full spacing has been walked, so it stops less than 0.5 short
    // of its nominal end at (4, 0, 20).
    EXPECT_LT(glm::length(turn.back() - Vec3(4.f, 0.f, 20.f)), 0.5f);
    // The last straight starts one spacing on from the turn and ends on the last point.
    const Vec3 turnEnd = turn.back();
    // The turn's last chord gives the direction in which the next straight is offset.
    const Vec3 turnDir = engine::normalize(turn.back() - turn[turn.size() - 2]);
    ExpectNear(last.front(), turnEnd + turnDir * 0.5f);
    EXPECT_EQ(last.back(), Vec3(20.f, 0.f, 20.f));
    const size_t total = first.size() + turn.size() + last.size();
    EXPECT_EQ(s->EvenlySpacedPoints().size(), total);
    EXPECT_FLOAT_EQ(s->Length(), 0.5f * static_cast<float>(total));
    ExpectNear(s->OutDirection(), Vec3(1.f, 0.f, 0.f));
    // Consecutive samples stay about a spacing apart through the whole road.
    const auto& all = s->EvenlySpacedPoints();
    // The limit is one-sided because a straight rounds its step count up and then shares its
    // length out evenly, which can make its steps shorter than the spacing.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(glm::length(all[i] - all[i - 1]), 0.5f + 1e-3f);
}

TEST_F(GroupPathTest, TurnShareIsClampedToTheWholeLeg) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f), Vec3(10.f, 0.f, 10.f)});
    // A share of 3 would reach past the far ends of the legs. It has to give the same road as a
    // share of 1, which the second segment builds for comparison.
    s->turnCurvePercent = 3.f;
    s->Init();
    GroupPath* whole = MakeSegment(s->points);
    whole->turnCurvePercent = 1.f;
    whole->Init();
    // The first straight shrinks to its start point; the turn takes both whole legs.
    ASSERT_EQ(s->Paths().size(), 3u);
    EXPECT_EQ(s->Paths()[0]->EvenlyPoints().size(), 1u);
    // The first straight has no direction to step along, so the turn starts on the same point
    // instead of one spacing on. The origin is then in the joined list twice.
    EXPECT_EQ(s->Paths()[1]->EvenlyPoints().front(), Vec3(0.f));
    EXPECT_EQ(s->EvenlySpacedPoints(), whole->EvenlySpacedPoints());
}

TEST_F(GroupPathTest, PointAtTheEndsAreTheFirstAndLastSample) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(20.f, 0.f, 20.f)});
    s->Init();
    EXPECT_EQ(s->GetPointAtTime(0.f), s->EvenlySpacedPoints().front());
    EXPECT_EQ(s->GetPointAtTime(1.f), s->EvenlySpacedPoints().back());
    // The n samples have n - 1 gaps between them, so a point's time is scaled by n - 1, and 3.5
    // gaps lie midway between samples 3 and 4. Headings scale by n instead.
    const size_t n = s->EvenlySpacedPoints().size();
    // Halfway between samples 3 and 4.
    const float t = 3.5f / static_cast<float>(n - 1);
    ExpectNear(s->GetPointAtTime(t),
               0.5f * (s->EvenlySpacedPoints()[3] + s->EvenlySpacedPoints()[4]));
}

TEST_F(GroupPathTest, FractionsOutsideTheRoadStayOnItsEnds) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
    s->Init();
    EXPECT_EQ(s->GetPointAtTime(-0.5f), Vec3(0.f));
    EXPECT_EQ(s->GetPointAtTime(1.5f), Vec3(0.f, 0.f, 10.f));
    // NaN counts as the start of the road, so it never gets as far as picking a sample.
    EXPECT_EQ(s->GetPointAtTime(std::nanf("")), Vec3(0.f));
    // A level road along +z has the identity as its heading, so both out-of-range times must still
    // give a proper frame.
    ExpectSameRotation(s->GetDirectionAtTime(-3.f), engine::identityRotation());
    ExpectSameRotation(s->GetDirectionAtTime(7.f), engine::identityRotation());
}

TEST_F(GroupPathTest, HeadingAtZeroIsTheFrameOfTheSecondSample) {
    // A whole-leg turn leaves the first straight a single sample with a zero tangent, so the
    // first two frames differ.
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(10.f, 0.f, 0.f), Vec3(10.f, 0.f, 10.f)});
    s->turnCurvePercent = 1.f;
    s->Init();
    ASSERT_EQ(s->Tangents()[0], Vec3(0.f));
    ASSERT_EQ(s->Tangents()[1], Vec3(1.f, 0.f, 0.f));
    // This is a quarter turn about y, which takes +z to +x, the tangent of sample 1. Sample 0 has
    // a zero tangent and could not give a heading at all.
    ExpectSameRotation(s->GetDirectionAtTime(0.f),
                       engine::quatXYZW(0.f, 0.7071068f, 0.f, 0.7071068f));
}

TEST_F(GroupPathTest, HeadingLooksOneSampleAhead) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(20.f, 0.f, 20.f)});
    s->Init();
    const auto& tangents = s->Tangents();
    const auto& normals = s->Normals();
    // The three values of k cover the first straight (5), the turn (40, since the straight before
    // it has 33 samples) and the last straight. With n - 3, sample k + 1 still has another one
    // after it.
    const size_t n = tangents.size();
    // At t = k / n the heading sits exactly on sample k + 1.
    for (size_t k : {size_t(5), size_t(40), n - 3}) {
        // Multiplying t by n again may miss k by a rounding error and blend in a little of a
        // neighbouring frame, hence the wider tolerance of 0.05 degrees.
        const float t = static_cast<float>(k) / static_cast<float>(n);
        ExpectSameRotation(s->GetDirectionAtTime(t),
                           engine::lookRotation(tangents[k + 1], normals[k + 1]), 0.05f);
    }
    // There is no sample beyond the last one to look ahead to, so the heading stays on the last
    // frame.
    ExpectSameRotation(s->GetDirectionAtTime(1.f),
                       engine::lookRotation(tangents[n - 1], normals[n - 1]));
}

TEST_F(GroupPathTest, UnderARotatedMovedParentAnswersInWorldSpace) {
    engine::GameObject* parent = make("Parent");
    parent->transform().setPosition(Vec3(5.f, 2.f, -3.f));
    parent->transform().setEulerAngles(Vec3(0.f, 90.f, 0.f));
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)}, parent);
    // The offset of 1 is turned by the parent as well, so it moves the start from x = 5 to x = 6
    // and leaves z at -3.
    s->transform().setLocalPosition(Vec3(0.f, 0.f, 1.f));
    s->Init();
    // Local +z is world +x here; the segment starts one unit along it from the parent.
    ExpectNear(s->GetPointAtTime(0.f), Vec3(6.f, 2.f, -3.f));
    // Ten units of road from x = 6 end at x = 16. Half time is sample 10 of 0 to 20, at x = 11.
    ExpectNear(s->GetPointAtTime(1.f), Vec3(16.f, 2.f, -3.f));
    ExpectNear(s->GetPointAtTime(0.5f), Vec3(11.f, 2.f, -3.f));
    ExpectNear(s->EndPoint(), Vec3(16.f, 2.f, -3.f));
    ExpectNear(s->OutDirection(), Vec3(1.f, 0.f, 0.f));
    ExpectSameRotation(s->GetDirectionAtTime(0.3f), engine::eulerToQuat(Vec3(0.f, 90.f, 0.f)));
    // The road data itself stays in local space.
    EXPECT_EQ(s->EvenlySpacedPoints().back(), Vec3(0.f, 0.f, 10.f));
}

TEST_F(GroupPathTest, FewerThanTwoPointsBuildNothing) {
    GroupPath* s = MakeSegment({Vec3(1.f, 2.f, 3.f)});
    // The element hangs under the segment so that a skipped build shows: it must be neither
    // collected nor set up.
    track_testing::CountingElement* e = MakeElement(&s->gameObject(), 2.f);
    s->Init();
    EXPECT_TRUE(s->EvenlySpacedPoints().empty());
    EXPECT_FLOAT_EQ(s->Length(), 0.f);
    EXPECT_EQ(s->RoadMesh(), nullptr);
    EXPECT_TRUE(s->Elements().empty());
    EXPECT_EQ(e->inits, 0);
    // With no samples the point falls back to the origin, whereas EndPoint below still answers
    // with the last control point, as it does not depend on the build.
    EXPECT_EQ(s->GetPointAtTime(0.5f), Vec3(0.f));
    ExpectSameRotation(s->GetDirectionAtTime(0.5f), engine::identityRotation());
    EXPECT_EQ(s->OutDirection(), Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(s->EndPoint(), Vec3(1.f, 2.f, 3.f));
}

// A rebuild with too few points must give up before it clears anything. Samples, normals, length
// and mesh then go on describing the last good road, although the points no longer match it.
TEST_F(GroupPathTest, OnePointAfterABuildKeepsTheOldRoad) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
    s->Init();
    auto mesh = s->RoadMesh();
    s->points = {Vec3(0.f)};
    s->CreateRoad();
    EXPECT_EQ(s->EvenlySpacedPoints().size(), 21u);
    EXPECT_EQ(s->Normals().size(), 21u);
    EXPECT_EQ(s->RoadMesh(), mesh);
    EXPECT_FLOAT_EQ(s->Length(), 10.5f);
}

// Init builds again even after InitEditor has marked the segment as initialized. The path pieces
// pile up, but samples, tangents and normals must start afresh, or the second build would append a
// second copy of the road and the mesh would run back to the start.
TEST_F(GroupPathTest, EditorBuildThenInitGivesTheSameRoadWithTwiceThePieces) {
    const std::vector<Vec3> points = {Vec3(0.f), Vec3(0.f, 0.f, 20.f), Vec3(20.f, 0.f, 20.f),
                                      Vec3(20.f, 5.f, 40.f)};
    GroupPath* once = MakeSegment(points);
    GroupPath* twice = MakeSegment(points);
    once->Init();
    twice->InitEditor();
    EXPECT_TRUE(twice->Initialized());
    twice->Init();
    EXPECT_EQ(twice->Paths().size(), 2 * once->Paths().size());
    EXPECT_EQ(twice->EvenlySpacedPoints(), once->EvenlySpacedPoints());
    EXPECT_EQ(twice->Tangents(), once->Tangents());
    EXPECT_EQ(twice->Normals(), once->Normals());
    EXPECT_EQ(twice->RoadMesh()->vertices, once->RoadMesh()->vertices);
    EXPECT_EQ(twice->RoadMesh()->normals, once->RoadMesh()->normals);
    EXPECT_EQ(twice->RoadMesh()->subMeshes, once->RoadMesh()->subMeshes);
}

TEST_F(GroupPathTest, BuildHandsTheMeshToTheMeshHolder) {
    GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
    auto* holder = s->gameObject().getComponent<engine::MeshFilter>();
    s->Init();
    ASSERT_NE(s->RoadMesh(), nullptr);
    EXPECT_EQ(holder->sharedMesh(), s->RoadMesh());
    auto first = s->RoadMesh();
    s->CreateRoad();
    // A rebuild makes a new mesh instead of refilling the old one, so the holder must be handed
    // the mesh after every build.
    EXPECT_NE(holder->sharedMesh(), first);
    EXPECT_EQ(holder->sharedMesh(), s->RoadMesh());
}

// The segment cannot know its mesh holder when it is added, since the holder comes later. The
// lookup therefore has to happen in the build.
TEST_F(GroupPathTest, MeshHolderAddedAfterTheSegmentIsFoundAtBuild) {
    engine::GameObject* o = make("Late");
    auto* s = o->addComponent<GroupPath>();
    s->points = {Vec3(0.f), Vec3(0.f, 0.f, 3.f)};
    auto* holder = o->addComponent<engine::MeshFilter>();
    s->Init();
    EXPECT_EQ(s->meshFilter.get(), holder);
    EXPECT_EQ(holder->sharedMesh(), s->RoadMesh());
}

TEST_F(GroupPathTest, SlideSegmentGeneratesItsPointsFromTheCurve) {
    auto* slide = MakeSegment<GroupPath2>({});
    slide->curve = engine::FloatCurve{{{0.f, 0.f, 0.f, 0.f}, {384.f, -40.f, 0.f, 0.f}}};
    slide->GeneratePointsFromCurve();
    // Points lie 16 units apart in z from 0 to 384, which is 24 steps and 25 points with both
    // ends. The height of each is the curve's value at its z.
    ASSERT_EQ(slide->points.size(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        const float z = 16.f * static_cast<float>(i);
        EXPECT_EQ(slide->points[i], Vec3(0.f, slide->curve.Evaluate(z), z));
    }
    EXPECT_EQ(slide->points.back(), Vec3(0.f, -40.f, 384.f));
    EXPECT_TRUE(slide->IsSlideLine());
    EXPECT_FALSE(slide->IsAirLine());
    slide->Init();
    // The road drops 40 units over its 384 units of z, so its length along the slope exceeds the
    // flat distance.
    EXPECT_GT(slide->Length(), 384.f);
    ExpectNear(slide->EndPoint(), Vec3(0.f, -40.f, 384.f));
}

TEST_F(GroupPathTest, SlideSegmentOffCurveKeepsHandMadePoints) {
    auto* slide = MakeSegment<GroupPath2>({Vec3(0.f), Vec3(0.f, -1.f, 8.f)});
    // With offCurve set, generating leaves the points alone, so a hand-made slide is not
    // overwritten.
    slide->offCurve = true;
    slide->GeneratePointsFromCurve();
    EXPECT_EQ(slide->points, (std::vector<Vec3>{Vec3(0.f), Vec3(0.f, -1.f, 8.f)}));
}

}  // namespace
