#include "harness/bot/lane_solver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace bot {

namespace {

// Four lanes as one value of the compiler's vector types (GCC's and Clang's), so that a move
// is worked out for four lanes by each instruction. A row's neighbours one and two lanes over
// are put together from its vectors in registers: read back from memory just after being
// written, they would wait for the writes.
using Four = float __attribute__((vector_size(4 * sizeof(float))));
using Mask = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
constexpr int kVectors = 4;
constexpr float kOff = -std::numeric_limits<float>::infinity();

// std::min(a, b) lane by lane: b where b < a, else a.
inline Four Min(Four a, Four b) { return b < a ? b : a; }
// The lanes `d` to the left (negative) or right of each lane of `v`, with `before` and
// `after` the vectors beside it.
inline Four Left1(Four before, Four v) { return __builtin_shufflevector(before, v, 3, 4, 5, 6); }
inline Four Left2(Four before, Four v) { return __builtin_shufflevector(before, v, 2, 3, 4, 5); }
inline Four Right1(Four v, Four after) { return __builtin_shufflevector(v, after, 1, 2, 3, 4); }
inline Four Right2(Four v, Four after) { return __builtin_shufflevector(v, after, 2, 3, 4, 5); }

}  // namespace

LaneSolver::LaneSolver() {
    Row empty;
    empty.fill(0.f);
    empty[kLanes] = kOff;
    best_.fill(empty);
}

int LaneSolver::Next(int k, int j) const {
    // The moves of Solve in the same order and with the same sums, one lane at a time.
    const auto& r = solved_[size_t(k)];
    const auto& b = best_[size_t(k + 1)];
    float value = b[size_t(j)];
    int lane = j;
    for (int s : {-1, 1}) {
        float swept = 0.f;
        for (int d = 1; d <= kReach; ++d) {
            const int to = j + s * d;
            if (to < 0 || to >= kLanes) break;
            swept = std::min(swept, r[size_t(to)]);
            const float move = b[size_t(to)] + swept - kShiftCost * float(d);
            if (move > value) value = move, lane = to;
        }
    }
    return lane;
}

LaneSolver::Plan LaneSolver::Solve(const Grid& grid, int startLane, int changedUntil) {
    static_assert(kReach == 2, "the moves below are written out for two lanes each way");
    static_assert(kWidth == kVectors * 4 && kLanes < kWidth);
    const int until = std::min(changedUntil, kSteps);
    if (changedUntil >= kSteps) std::fill(best_[kSteps].begin(), best_[kSteps].begin() + kLanes, 0.f);
    const Four off = {kOff, kOff, kOff, kOff}, none = {};
    Four best[kVectors];
    std::memcpy(best, best_[size_t(until)].data(), sizeof best);
    for (int k = until - 1; k >= 0; --k) {
        // Off the road a lane's worth is 0; a move that sweeps it ends off the road anyway.
        const float* cells = grid[size_t(k)].data();
        static_assert(kLanes == kWidth - 1);
        Four worth[kVectors];
        std::memcpy(worth, cells, sizeof(Four) * (kVectors - 1));
        worth[kVectors - 1] = Four{cells[12], cells[13], cells[14], 0.f};
        Four value[kVectors];
        for (int c = 0; c < kVectors; ++c) {
            const Four bBefore = c > 0 ? best[c - 1] : off, bAfter = c + 1 < kVectors ? best[c + 1] : off;
            const Four rBefore = c > 0 ? worth[c - 1] : none, rAfter = c + 1 < kVectors ? worth[c + 1] : none;
            // The best of staying and of the four moves; which one it is, Next works out
            // for the lanes the path takes.
            Four v = best[c];
            auto consider = [&](Four target, Four swept, float cost) {
                const Four move = target + swept - cost;
                v = move > v ? move : v;
            };
            Four swept = Min(none, Left1(rBefore, worth[c]));
            consider(Left1(bBefore, best[c]), swept, kShiftCost * 1.f);
            consider(Left2(bBefore, best[c]), Min(swept, Left2(rBefore, worth[c])), kShiftCost * 2.f);
            swept = Min(none, Right1(worth[c], rAfter));
            consider(Right1(best[c], bAfter), swept, kShiftCost * 1.f);
            consider(Right2(best[c], bAfter), Min(swept, Right2(worth[c], rAfter)), kShiftCost * 2.f);
            value[c] = worth[c] + v;
        }
        static_assert(kLanes % 4 == 3);
        const Mask road = {-1, -1, -1, 0};
        value[kVectors - 1] = road ? value[kVectors - 1] : off;
        std::memcpy(best, value, sizeof best);
        std::memcpy(best_[size_t(k)].data(), value, sizeof value);
    }
    std::copy(grid.begin(), grid.begin() + until, solved_.begin());
    Plan plan;
    plan.value = best_[0][size_t(startLane)];
    int lane = startLane;
    plan.lanes[0] = lane;
    for (int k = 0; k < kSteps; ++k) {
        plan.harm = std::min(plan.harm, grid[size_t(k)][size_t(lane)]);
        lane = Next(k, lane);
        plan.lanes[size_t(k + 1)] = lane;
    }
    return plan;
}

}  // namespace bot
