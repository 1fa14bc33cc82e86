#pragma once
// `runner_tool balance`: plays every level many times as each kind of player, on all cores,
// and prints the balance table, the economy of a casual player and, on request, the
// difficulty curve as an SVG picture.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace tools {

struct BalanceOptions {
    std::string levels = "1-11";
    int runs = 100;
    std::vector<std::string> players = {"idle", "novice", "casual", "skilled", "expert"};
    int jobs = 0;  // 0: every core
    bool json = false;
    std::string plot;
    std::string runner;  // the runner program; beside runner_tool when empty
    bool measureSpeed = false;
};

CLI::App* AddBalanceCommand(CLI::App& app, BalanceOptions& options);

/// Levels "A-B" or "A"; empty for anything else.
std::vector<int> ParseLevels(const std::string& text);

int RunBalance(const BalanceOptions& options, const std::string& content);

}  // namespace tools
