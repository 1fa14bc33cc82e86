// What building a road takes is known from its control points before it is built, and a road
// beyond the bound of one part builds nothing instead of taking the memory of the machine.

#include "track/track_fixture.h"

#include "core/level.h"

#include <random>

namespace {

using engine::Vec3;

using track_testing::TrackTest;

using BuildBounds = TrackTest;

// Holds the cost estimated from a road's control points against what the build then produces, and
// against the limits for one part and for a whole level. Segments come from the track fixture; the
// estimate is taken first, then the road is built and its sample points, length, mesh and log are
// looked at. Shipped levels are only estimated, never built here.
TEST_F(BuildBounds, TheEstimateIsNeverBelowWhatABuildMakes) {
    std::vector<std::vector<Vec3>> shapes = {
        {{0, 0, 0}, {0, 0, 10}},
        {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}},
        {{0, 0, 0}, {0, 5, 40}, {-30, 0, 60}, {-30, 0, 61}, {200, -4, 300}},
        {{0, 0, 0}, {0, 0, 0.1f}, {0, 0, 0.2f}},
    };
    // And roads of random shape.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coordinate(-60.f, 60.f);
    for (int i = 0; i < 100; ++i) {
        // Two to seven points in turn: i = 0 gives 2, i = 5 gives 7, i = 6 gives 2 again.
        std::vector<Vec3> points(2 + i % 6);
        // Heights are scaled to a tenth, within 6 units of zero, while the other two axes reach
        // 60.
        for (auto& p : points) p = {coordinate(rng), coordinate(rng) * 0.1f, coordinate(rng)};
        shapes.push_back(points);
    }
    for (const auto& points : shapes) {
        auto* segment = MakeSegment(points);
        for (float turn : {0.f, 0.2f, 0.5f, 1.f}) {
            // Set before both the estimate and the build, so that the two describe the same curve;
            // the one segment is rebuilt for each value.
            segment->turnCurvePercent = turn;
            BuildCost cost = segment->EstimateBuildCost();
            segment->CreateRoad();
            // Only an estimate that is too low fails; one that is too high passes.
            EXPECT_GE(cost.samples, static_cast<double>(segment->EvenlySpacedPoints().size()))
                << points.size() << " points, turn " << turn;
        }
    }
}

TEST_F(BuildBounds, EveryShippedLevelStaysWithinTheBounds) {
    // The range is fixed, so a level numbered above 10 is checked only once this limit is raised.
    for (int n = 1; n <= 10; ++n) {
        const engine::GameObject* level =
            engine->resources().loadObject("Levels/Level" + std::to_string(n));
        ASSERT_TRUE(level);
        BuildCost total;
        for (LevelPart* part : level->getComponentsInChildren<LevelPart>()) {
            BuildCost cost = part->EstimateBuildCost();
            EXPECT_TRUE(cost.within(LevelPart::MAX_PART_COST)) << part->gameObject().name();
            total += cost;
        }
        // Parts that each keep their own bound can still add up to more than a level may take,
        // hence the second check on the sum.
        EXPECT_TRUE(total.within(LevelPart::MAX_LEVEL_COST)) << "Level" << n;
    }
}

TEST_F(BuildBounds, ARoadBeyondTheBoundOfOnePartBuildsNothingAndSaysSo) {
    // 12,247,379 where 12.2 was meant: about 24 million samples and 9 GB of mesh.
    auto* segment = MakeSegment({{0, 0, 0}, {0, 0, 12247379.f}});
    segment->Init();
    EXPECT_TRUE(segment->EvenlySpacedPoints().empty());
    EXPECT_EQ(segment->Length(), 0.f);
    EXPECT_EQ(segment->RoadMesh(), nullptr);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "it builds no road"), 1);
}

TEST_F(BuildBounds, ControlPointsThatAreNotNumbersAreBeyondEveryBound) {
    // Ordered comparisons with NaN are false, so a test for "greater than the limit" would let
    // this road through; the cost has to fail `within` instead.
    auto* segment = MakeSegment({{0, 0, 0}, {0, 0, 10}, {std::nanf(""), 0, 20}});
    EXPECT_FALSE(segment->EstimateBuildCost().within(LevelPart::MAX_PART_COST));
    segment->Init();
    EXPECT_TRUE(segment->EvenlySpacedPoints().empty());
}

}  // namespace
