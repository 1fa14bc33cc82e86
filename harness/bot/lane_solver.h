#pragma once
// The bot's choice of path across the road: the lanes to be in at each planning step that
// collect the most worth, where moving sideways sweeps every lane on the way and counts the
// worst of them. Worked out backwards from the last step, one row of lanes at a time.

#include <array>

namespace bot {

class LaneSolver {
public:
    static constexpr int kLanes = 15;
    /// Planning steps ahead.
    static constexpr int kSteps = 24;
    /// Lanes a step can move across: the arrow keys cover about one unit (10 units a second),
    /// with slack.
    static constexpr int kReach = 2;
    static constexpr float kShiftCost = 0.02f;

    using Grid = std::array<std::array<float, kLanes>, kSteps>;
    struct Plan {
        std::array<int, kSteps + 1> lanes{};
        float value = 0.f;
        float harm = 0.f;  // the worst single cost along the path
    };

    LaneSolver();

    /// The best path from `startLane` over the worth of every lane at every step. Only the
    /// steps before `changedUntil` are worked out anew; the later ones keep what the last
    /// solve that reached them found.
    Plan Solve(const Grid& grid, int startLane, int changedUntil = kSteps);

private:
    // A row is worked out as sixteen lanes at once, four to a vector; the sixteenth lane lies
    // off the road, where the best worth is minus infinity, so no move ends there.
    static constexpr int kWidth = 16;
    using Row = std::array<float, kWidth>;

    /// The lane the best path from lane `j` at step `k` goes on to.
    int Next(int k, int j) const;

    // best_[k][j]: the most the rest of the path can be worth from lane j at step k, worked
    // out from the grid's row solved_[k].
    alignas(16) std::array<Row, kSteps + 1> best_;
    Grid solved_{};
};

}  // namespace bot
