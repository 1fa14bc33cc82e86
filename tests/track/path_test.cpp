/*
 * Checks how a road's centre line is sampled, both for straight segments and for three-point
 * turns. A straight is cut into equal steps no longer than the spacing, while a turn is walked in
 * many tiny chords and drops a sample each time one spacing has been covered. Samples and tangents
 * are filled by Create, so each path test calls it before reading them. The closing tests repeat
 * the turn's walk with a plain loop built on the curve's own formulas and demand identical floats
 * from the batched one.
 */
#include "track/road_creator/curve_path.h"
#include "track/road_creator/linear_path.h"
#include "track/track_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using engine::Vec3;
using RoadCreator::CurvePath;
using RoadCreator::LinearPath;
using track_testing::ExpectNear;

constexpr float kInf = std::numeric_limits<float>::infinity();

struct RoundingCase {
    float value;
    int ceil;
    int floor;
};

class RoundingCases : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingCases, FollowTheContentToolsRule) {
    EXPECT_EQ(RoadCreator::CeilToInt(GetParam().value), GetParam().ceil);
    EXPECT_EQ(RoadCreator::FloorToInt(GetParam().value), GetParam().floor);
}

// Infinities of either sign, NaN and 3e9, which is beyond the int range, must all give INT_MIN. A
// bare cast of such values is undefined in C++, so the result is pinned here.
INSTANTIATE_TEST_SUITE_P(Values, RoundingCases,
                         ::testing::Values(RoundingCase{2.4f, 3, 2}, RoundingCase{3.f, 3, 3},
                                           RoundingCase{-0.5f, 0, -1}, RoundingCase{0.f, 0, 0},
                                           RoundingCase{kInf, INT_MIN, INT_MIN},
                                           RoundingCase{-kInf, INT_MIN, INT_MIN},
                                           RoundingCase{std::nanf(""), INT_MIN, INT_MIN},
                                           RoundingCase{3e9f, INT_MIN, INT_MIN}));

// The spacing is an upper limit: 1.2 / 0.5 = 2.4 rounds up to 3 steps of 0.4, which makes 4
// samples.
TEST(LinearPath, StraightOf1Point2TakesThreeSteps) {
    LinearPath path;
    path.Create({Vec3(0.f), Vec3(0.f, 0.f, 1.2f)}, 0.5f, 10.f);
    const auto& s = path.EvenlyPoints();
    ASSERT_EQ(s.size(), 4u);
    const float z[] = {0.f, 0.4f, 0.8f, 1.2f};
    for (size_t i = 0; i < 4; ++i) ExpectNear(s[i], Vec3(0.f, 0.f, z[i]), 1e-6f);
    // Both ends must match exactly, with no tolerance, unlike the samples between them.
    EXPECT_EQ(s.front(), Vec3(0.f));
    EXPECT_EQ(s.back(), Vec3(0.f, 0.f, 1.2f));
    ASSERT_EQ(path.Tangents().size(), 4u);
    for (const Vec3& t : path.Tangents()) EXPECT_EQ(t, Vec3(0.f, 0.f, 1.f));
}

// Zero length means zero steps, so only the start is sampled, and its tangent is zero rather than
// NaN.
TEST(LinearPath, CoincidentPointsGiveOneSampleAndAZeroTangent) {
    LinearPath path;
    path.Create({Vec3(2.f, 1.f, 3.f), Vec3(2.f, 1.f, 3.f)}, 0.5f, 10.f);
    ASSERT_EQ(path.EvenlyPoints().size(), 1u);
    EXPECT_EQ(path.EvenlyPoints()[0], Vec3(2.f, 1.f, 3.f));
    ASSERT_EQ(path.Tangents().size(), 1u);
    EXPECT_EQ(path.Tangents()[0], Vec3(0.f));
}

// The first call leaves 3 tangents (2 steps) and the second adds 4 (3 steps). After a second
// Create a sample's index therefore no longer finds its tangent: the first three still point along
// +z.
TEST(LinearPath, RecreatingReplacesSamplesButAppendsTangents) {
    LinearPath path;
    path.Create({Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 0.5f, 10.f);
    path.Create({Vec3(0.f), Vec3(1.5f, 0.f, 0.f)}, 0.5f, 10.f);
    EXPECT_EQ(path.EvenlyPoints().size(), 4u);
    ASSERT_EQ(path.Tangents().size(), 3u + 4u);
    EXPECT_EQ(path.Tangents().front(), Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(path.Tangents().back(), Vec3(1.f, 0.f, 0.f));
}

TEST(LinearPath, PointAtTimeIsNotClamped) {
    LinearPath path;
    path.Create({Vec3(0.f), Vec3(0.f, 0.f, 4.f)}, 0.5f, 10.f);
    EXPECT_EQ(path.GetPointAtTime(1.5f), Vec3(0.f, 0.f, 6.f));
    EXPECT_EQ(path.GetPointAtTime(-0.25f), Vec3(0.f, 0.f, -1.f));
}

// A right-angle turn with legs of 3.5 and 4. The middle point only pulls the curve towards itself;
// the curve doesn't pass through it.
const std::vector<Vec3> kTurn = {Vec3(0.f, 0.f, 16.5f), Vec3(0.f, 0.f, 20.f), Vec3(4.f, 0.f, 20.f)};

TEST(CurvePath, FewerThanThreePointsYieldNothing) {
    CurvePath path;
    path.Create({Vec3(0.f), Vec3(0.f, 0.f, 3.f)}, 0.5f, 10.f);
    EXPECT_TRUE(path.EvenlyPoints().empty());
    EXPECT_TRUE(path.Tangents().empty());
}

TEST(CurvePath, SamplesAreOneSpacingApartOnTheWalkAndStopShortOfTheEnd) {
    CurvePath path;
    path.Create(kTurn, 0.5f, 10.f);
    const auto& s = path.EvenlyPoints();
    ASSERT_GT(s.size(), 5u);
    EXPECT_EQ(s.size(), path.Tangents().size());
    EXPECT_EQ(s.front(), kTurn[0]);
    // The walk's chords are far shorter than the spacing, so chord and straight distance agree.
    for (size_t i = 1; i < s.size(); ++i) EXPECT_NEAR(glm::length(s[i] - s[i - 1]), 0.5f, 2e-3f);
    // A remainder shorter than one spacing gets no sample, so the end point itself is missing from
    // the list.
    EXPECT_GT(glm::length(kTurn[2] - s.back()), 0.f);
    EXPECT_LT(glm::length(kTurn[2] - s.back()), 0.5f);
    for (const Vec3& t : path.Tangents()) EXPECT_NEAR(glm::length(t), 1.f, 1e-5f);
    EXPECT_EQ(path.Tangents().front(), Vec3(0.f, 0.f, 1.f));
}

// S adds up positions, not offsets, so moving the same turn away from the origin raises the count:
// about 7,670 steps here against some 62,500 after the shift. The finer walk must still yield the
// same number of samples.
TEST(CurvePath, StepCountGrowsWithDistanceFromTheOrigin) {
    CurvePath near, far;
    near.Create(kTurn, 0.5f, 10.f);
    const Vec3 shift(100.f, 0.f, 100.f);
    far.Create({kTurn[0] + shift, kTurn[1] + shift, kTurn[2] + shift}, 0.5f, 10.f);
    // Sum S = (4, 0, 56.5): |P0 - S| + |P2 - S| estimate, times resolution 10 times 10.
    const float estimate =
        glm::length(Vec3(-4.f, 0.f, -40.f)) + glm::length(Vec3(0.f, 0.f, -36.5f));
    EXPECT_EQ(near.StepCount(), static_cast<int>(std::ceil(estimate * 10.f * 10.f)));
    EXPECT_GT(far.StepCount(), near.StepCount());
    const auto& s = far.EvenlyPoints();
    EXPECT_EQ(s.size(), near.EvenlyPoints().size());
    for (size_t i = 1; i < s.size(); ++i) EXPECT_NEAR(glm::length(s[i] - s[i - 1]), 0.5f, 2e-3f);
}

// An infinite point makes the step count INT_MIN. Being negative, it lets no step run, and only
// the start sample and its tangent remain.
TEST(CurvePath, EndlessStepCountMakesAnEmptyWalk) {
    CurvePath path;
    path.Create({Vec3(0.f), Vec3(kInf, 0.f, 0.f), Vec3(1.f, 0.f, 0.f)}, 0.5f, 10.f);
    EXPECT_EQ(path.StepCount(), INT_MIN);
    EXPECT_EQ(path.EvenlyPoints().size(), 1u);
    EXPECT_EQ(path.Tangents().size(), 1u);
}

TEST(CurvePath, SpacingOfZeroStopsAfterTheFirstSample) {
    CurvePath path;
    path.Create(kTurn, 0.f, 10.f);
    EXPECT_EQ(path.EvenlyPoints().size(), 1u);
}

// These are the quadratic Bezier formulas. The parameter isn't clamped: at t = 2 the weights
// (1-t)^2, 2t(1-t) and t^2 come to 1, -4 and 4.
TEST(CurvePath, CurveAndDerivativeFormulas) {
    CurvePath path;
    path.Create(kTurn, 0.5f, 10.f);
    ExpectNear(path.GetPointAtTime(0.5f), 0.25f * kTurn[0] + 0.5f * kTurn[1] + 0.25f * kTurn[2]);
    ExpectNear(path.EvaluateCurveDerivative(1.f), 2.f * (kTurn[2] - kTurn[1]));
    ExpectNear(path.GetPointOnCurve(2.f), kTurn[0] - 4.f * kTurn[1] + 4.f * kTurn[2]);
}

// The walk taken one step at a time, as the sampling rule states it; the built walk works out
// its steps in batches and must give the very same floats.
struct Walk {
    std::vector<engine::Vec3> points, tangents;
};

// Needs a spacing above zero, because with zero the inner loop would never end. It takes the step
// count, points and derivatives from the curve itself, so it checks the walking and not those
// formulas.
Walk WalkOneStepAtATime(const RoadCreator::CurvePath& curve, float spacing) {
    Walk w{{curve.points[0]}, {engine::normalize(curve.EvaluateCurveDerivative(0.f))}};
    engine::Vec3 previous = curve.points[0];
    float walked = 0.f;
    const int steps = curve.StepCount();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const engine::Vec3 c = curve.GetPointOnCurve(t);
        walked += glm::length(previous - c);
        // With 0.45 walked and a chord of 0.17, the total is 0.62: the sample goes 0.12 back from
        // c towards the previous point, and 0.12 is carried into the next spacing.
        while (walked >= spacing) {
            const float overshoot = walked - spacing;
            const engine::Vec3 q = c + engine::normalize(previous - c) * overshoot;
            w.points.push_back(q);
            w.tangents.push_back(
                engine::normalize(curve.EvaluateCurveDerivative(t + overshoot / spacing)));
            walked = overshoot;
            previous = q;
        }
        // The stretch from the last sample to c is already counted in walked, so the next chord
        // has to start at c.
        previous = c;
    }
    return w;
}

struct CurveCase {
    const char* name;
    engine::Vec3 p0, p1, p2;
    float resolution;
};

class BatchedWalk : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BatchedWalk, GivesTheSameFloatsAsOneStepAtATime) {
    const CurveCase& c = GetParam();
    RoadCreator::CurvePath curve;
    curve.Create({c.p0, c.p1, c.p2}, 0.5f, c.resolution);
    const Walk expected = WalkOneStepAtATime(curve, 0.5f);
    ASSERT_EQ(curve.EvenlyPoints().size(), expected.points.size());
    ASSERT_EQ(curve.Tangents().size(), expected.tangents.size());
    for (size_t i = 0; i < expected.points.size(); ++i) {
        // Bit for bit: a lane of the batch that rounds differently moves a sample.
        ASSERT_EQ(curve.EvenlyPoints()[i], expected.points[i]) << "sample " << i;
        ASSERT_EQ(curve.Tangents()[i], expected.tangents[i]) << "tangent " << i;
    }
}

// The legs of ShortTurn add up to only 0.5 and its curve is shorter still, so that walk ends with
// just the start sample.
INSTANTIATE_TEST_SUITE_P(
    Curves, BatchedWalk,
    ::testing::Values(
        // Fewer steps than one batch, and a count that is no multiple of any lane width.
        CurveCase{"ShortTurn", {0, 0, 0}, {0, 0, 0.3f}, {0.2f, 0, 0.3f}, 1.f},
        CurveCase{"RoadTurn", {0, 0, 0}, {0, 0, 6}, {6, 0, 6}, 10.f},
        CurveCase{"RisingTurn", {1, 2, 3}, {-4, 3, 9}, {-9, 1, 12}, 10.f},
        // Far from the origin: tens of thousands of steps, many batches.
        CurveCase{"FarSlide", {300, 5, 800}, {310, 2, 815}, {295, -1, 830}, 10.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
