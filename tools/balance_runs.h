#pragma once
// The games behind the balance table: every level played many times by each kind of player,
// each game in a child process of the real runner (one engine runs per process), several at
// once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tools {

/// The kinds of player the table can hold: "idle" never steers, "flawless" is the bot at its
/// best, the others are its skill profiles.
const std::vector<std::string>& BalancePlayers();
bool IsBalancePlayer(const std::string& name);

struct BalanceGame {
    int level = 1;
    std::string player;
    uint64_t seed = 1;
};

/// What one game's run summary tells.
struct BalanceOutcome {
    BalanceGame game;
    bool won = false;
    int earnedGem = 0;  // tenths of a gem, the wealth of a win included
    int wealth = 0;
    int multiplier = 1;
    int keys = 0;  // keys picked up
    double seconds = 0.0;
};

/// The runner's command line for one game.
std::vector<std::string> RunnerCommand(const std::string& runner, const std::string& content,
                                       const BalanceGame& game);

/// Reads the JSON summary a level run prints; none when it is not one.
std::optional<BalanceOutcome> ReadRunSummary(const std::string& text, const BalanceGame& game);

/// The games of `levels` x `players`, `runs` seeds each (seeds 1 to runs, the same for every
/// player so that they meet the same finish lines and patrols).
std::vector<BalanceGame> BalanceGames(const std::vector<int>& levels,
                                      const std::vector<std::string>& players, int runs);

struct BalancePlayResult {
    std::vector<BalanceOutcome> outcomes;  // in the order of the games
    std::vector<std::string> failures;     // games that printed no summary, with their command
};

/// The order to play `games` in, longest first: better players and later levels run longer
/// (a won run plays its level to the end), so the last games to start are short ones and the
/// jobs end close together instead of waiting on a long game that started late.
std::vector<size_t> LongestFirst(const std::vector<BalanceGame>& games);

/// Plays `games` on `jobs` processes at a time, longest first; `progress` is told how many
/// have ended.
BalancePlayResult PlayBalanceGames(const std::string& runner, const std::string& content,
                                   const std::vector<BalanceGame>& games, int jobs,
                                   const std::function<void(size_t done)>& progress);

}  // namespace tools
