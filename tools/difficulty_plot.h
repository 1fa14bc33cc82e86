#pragma once
// The difficulty curve as an SVG picture: the win rate of every kind of player by level.

#include "tools/balance_report.h"

#include <string>
#include <vector>

namespace tools {

/// A line chart of `rows`: level across, win rate up, one line per player, with a legend.
std::string DifficultyPlot(const std::vector<BalanceRow>& rows, int runs);

}  // namespace tools
