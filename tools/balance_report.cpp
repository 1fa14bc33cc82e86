/*
 * Turns the outcomes of played games into the balance table. BalanceRows gathers the outcomes of
 * each level and player and reduces their figures to Spreads through SpreadOf. BalanceTable and
 * BalanceRowsJson then write the same rows as Markdown or as JSON.
 */
#include "tools/balance_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// The values must be sorted and not empty, since size() - 1 would wrap around for none; SpreadOf
// sees to both. For 10, 20, 30, 40, 50 and q = 0.1 the position is 0.4, which gives 14.
double Quantile(const std::vector<double>& sorted, double q) {
    const double at = q * double(sorted.size() - 1);
    const size_t below = size_t(std::floor(at));
    // Held at the last index, so a single value, or q = 1, does not read past the end.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
}

std::string SpreadCell(const Spread& s, int decimals) {
    // Each number takes its precision from the argument after it, which is why decimals is passed
    // three times. A cell reads like "120 (80–200)", the median first.
    return fmt::format("{:.{}f} ({:.{}f}–{:.{}f})", s.median, decimals, s.low, decimals, s.high,
                       decimals);
}

nlohmann::ordered_json SpreadJson(const Spread& s) {
    return {{"p10", s.low}, {"median", s.median}, {"p90", s.high}};
}

}  // namespace

// Taken by value, so sorting leaves the caller's vector as it was.
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.1), Quantile(values, 0.5), Quantile(values, 0.9)};
}

std::vector<BalanceRow> BalanceRows(const std::vector<BalanceOutcome>& outcomes,
                                    const std::vector<int>& levels,
                                    const std::vector<std::string>& players) {
    std::vector<BalanceRow> rows;
    // The loops fix the order of the rows, by level and then by player, whatever order the
    // outcomes come in. Every pair scans all the outcomes.
    for (int level : levels)
        for (const std::string& player : players) {
            BalanceRow row;
            row.level = level;
            row.player = player;
            std::vector<double> gems, wealth, multiplier, seconds;
            for (const BalanceOutcome& o : outcomes) {
                if (o.game.level != level || o.game.player != player) continue;
                ++row.runs;
                row.wins += o.won ? 1 : 0;
                // The result screen pays whole gems, dropping the tenths.
                gems.push_back(double(o.earnedGem / 10));
                wealth.push_back(o.wealth);
                multiplier.push_back(o.multiplier);
                seconds.push_back(o.seconds);
            }
            // A pair without outcomes gets no row. Games that gave no summary are not among the
            // outcomes, so they count neither as runs nor as losses in the win rate.
            if (row.runs == 0) continue;
            row.gems = SpreadOf(gems);
            row.wealth = SpreadOf(wealth);
            row.multiplier = SpreadOf(multiplier);
            row.seconds = SpreadOf(seconds);
            rows.push_back(row);
        }
    return rows;
}

std::string LevelName(int level) {
    // The test is on the remainder, so 22 and 33 are marked as well as 11.
    return level % 11 == 0 ? fmt::format("{} (bonus)", level) : std::to_string(level);
}

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    std::string out =
        "| level | player | won | gems paid | wealth | multiplier | seconds |\n"
        "|---|---|---:|---:|---:|---:|---:|\n";
    for (const BalanceRow& r : rows)
        out += fmt::format("| {} | {} | {:.1f}% | {} | {} | {} | {} |\n", LevelName(r.level),
                           r.player, 100.0 * r.WinRate(), SpreadCell(r.gems, 0),
                           SpreadCell(r.wealth, 0), SpreadCell(r.multiplier, 0),
                           SpreadCell(r.seconds, 1));
    return out;
}

nlohmann::ordered_json BalanceRowsJson(const std::vector<BalanceRow>& rows) {
    // Made an array at the start, so that no rows print as [] and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const BalanceRow& r : rows)
        out.push_back({{"level", r.level},
                       {"player", r.player},
                       {"runs", r.runs},
                       {"wins", r.wins},
                       {"winRate", r.WinRate()},
                       {"gems", SpreadJson(r.gems)},
                       {"wealth", SpreadJson(r.wealth)},
                       {"multiplier", SpreadJson(r.multiplier)},
                       {"seconds", SpreadJson(r.seconds)}});
    return out;
}

}  // namespace tools
