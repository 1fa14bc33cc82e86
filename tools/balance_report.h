#pragma once
// The balance table: for each level and kind of player, how often the level is won and what
// a run pays (gems, wealth, the finish multiplier) and lasts.

#include "tools/balance_runs.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tools {

/// The median and the 10% and 90% points of a set of values.
struct Spread {
    double low = 0.0, median = 0.0, high = 0.0;
};
/// Quantiles interpolated between the sorted values; all zero for no values.
Spread SpreadOf(std::vector<double> values);

struct BalanceRow {
    int level = 0;
    std::string player;
    int runs = 0, wins = 0;
    Spread gems;  // paid by the result screen: the run's tenths of a gem / 10
    Spread wealth, multiplier, seconds;
    double WinRate() const { return runs > 0 ? double(wins) / double(runs) : 0.0; }
};

/// One row for every level and player that was played, in the order given.
std::vector<BalanceRow> BalanceRows(const std::vector<BalanceOutcome>& outcomes,
                                    const std::vector<int>& levels,
                                    const std::vector<std::string>& players);

/// The level as the table names it: the eleventh is the bonus level.
std::string LevelName(int level);

/// The rows as a Markdown table.
std::string BalanceTable(const std::vector<BalanceRow>& rows);
nlohmann::ordered_json BalanceRowsJson(const std::vector<BalanceRow>& rows);

}  // namespace tools
