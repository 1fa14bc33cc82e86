// The bot's path across the road: the most worth from the start lane, where a move of one or
// two lanes costs a little and counts the worst lane it sweeps, and of equally good moves the
// first of staying, left, right is taken. Checked against the plain backward recurrence on
// grids of coins, fast food and deadly blocks.

#include "harness/bot/lane_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using bot::LaneSolver;
constexpr int kLanes = LaneSolver::kLanes, kSteps = LaneSolver::kSteps;

/// The recurrence written out lane by lane: best[k][j] = grid[k][j] + the best of staying
/// and of moving d lanes (d = 1, 2, left then right), a move being worth best[k+1][j+d] plus
/// the worst (at most 0) of the lanes it sweeps, less 0.02 per lane.
struct Reference {
    std::array<std::array<float, kLanes>, kSteps + 1> best{};
    std::array<std::array<int, kLanes>, kSteps> next{};

    LaneSolver::Plan Solve(const LaneSolver::Grid& grid, int start, int until = kSteps) {
        if (until >= kSteps) best[kSteps].fill(0.f);
        for (int k = std::min(until, kSteps) - 1; k >= 0; --k)
            for (int j = 0; j < kLanes; ++j) {
                float value = best[k + 1][j];
                int lane = j;
                for (int s : {-1, 1}) {
                    float swept = 0.f;
                    for (int d = 1; d <= 2 && j + s * d >= 0 && j + s * d < kLanes; ++d) {
                        swept = std::min(swept, grid[k][j + s * d]);
                        float v = best[k + 1][j + s * d] + swept - 0.02f * float(d);
                        if (v > value) value = v, lane = j + s * d;
                    }
                }
                best[k][j] = grid[k][j] + value;
                next[k][j] = lane;
            }
        LaneSolver::Plan plan;
        plan.value = best[0][start];
        plan.lanes[0] = start;
        for (int k = 0, lane = start; k < kSteps; ++k) {
            plan.harm = std::min(plan.harm, grid[k][lane]);
            lane = next[k][lane];
            plan.lanes[k + 1] = lane;
        }
        return plan;
    }
};

LaneSolver::Grid Scattered(std::mt19937& random) {
    // Mostly empty road, coins, healthy food, fast food, walls and deadly blocks; plenty of ties.
    const float kinds[] = {0.f, 0.f, 0.f, 0.f, 1.f, 0.5f, 8.f, -10.f, -3.f, -1e6f};
    LaneSolver::Grid grid;
    for (auto& row : grid)
        for (float& cell : row) cell = kinds[random() % std::size(kinds)];
    return grid;
}

void ExpectSamePlan(const LaneSolver::Plan& got, const LaneSolver::Plan& want) {
    EXPECT_EQ(got.lanes, want.lanes);
    EXPECT_EQ(got.value, want.value);
    EXPECT_EQ(got.harm, want.harm);
}

TEST(LaneSolver, FindsThePathOfThePlainRecurrenceToTheBit) {
    std::mt19937 random(25);
    LaneSolver solver;
    Reference reference;
    for (int round = 0; round < 300; ++round) {
        LaneSolver::Grid grid = Scattered(random);
        const int start = int(random() % kLanes);
        ExpectSamePlan(solver.Solve(grid, start), reference.Solve(grid, start));
        // A changed start of the road (a jump tried) keeps the later steps of the last solve.
        for (auto& row : grid) row.fill(0.f);
        const int until = 1 + int(random() % kSteps);
        for (int k = 0; k < until; ++k) grid[k] = Scattered(random)[k];
        ExpectSamePlan(solver.Solve(grid, start, until), reference.Solve(grid, start, until));
        if (HasFailure()) break;
    }
}

TEST(LaneSolver, NeverLeavesTheRoadNorSweepsADeadlyLane) {
    // Coins just off each edge would be worth taking if a move could end off the road; a
    // deadly column beside the start lane bars the two-lane move across it to the coins.
    LaneSolver::Grid grid{};
    for (int k = 0; k < kSteps; ++k) {
        grid[k][6] = -1e6f;
        grid[k][0] = grid[k][kLanes - 1] = 0.f;
        grid[k][5] = 2.f;
    }
    LaneSolver solver;
    const LaneSolver::Plan fromEdge = solver.Solve(grid, 0);
    for (int lane : fromEdge.lanes) {
        EXPECT_GE(lane, 0);
        EXPECT_LT(lane, kLanes);
    }
    const LaneSolver::Plan beside = solver.Solve(grid, 7);
    for (int lane : beside.lanes) EXPECT_GE(lane, 7);
    EXPECT_EQ(beside.harm, 0.f);
    // From lane 0 she reaches the coins of lane 5 as early as moves of two lanes allow.
    EXPECT_EQ(fromEdge.lanes[3], 5);
    EXPECT_NE(fromEdge.lanes[2], 5);
}

}  // namespace
