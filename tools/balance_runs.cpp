/*
 * Plays games by starting the runner program once for each and reading the summary it prints last.
 * PlayBalanceGames sorts the games with LongestFirst and lets worker threads take them in turn; a
 * worker builds the command with RunnerCommand, runs it through CommandOutput and parses the text
 * with ReadRunSummary. Outcomes are stored by the game's place in the input, so their order does
 * not depend on which thread ends first, while failures are listed as they happen.
 */
#include "tools/balance_runs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tools {

namespace {

/// The standard output of a command, and whether it exited with 0; stderr is dropped.
std::optional<std::string> CommandOutput(const std::vector<std::string>& command) {
    int out[2];
    // Other workers start children at the same time. Without O_CLOEXEC those would inherit the
    // write end, and the read loop would not see the end of the output until they had exited too.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into the strings of command, which must stay unchanged until the child is
    // started.
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read would wait for ever instead of returning
    // 0.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    // The pipe is drained before waiting for the child, which would block on a full pipe and never
    // exit. A read broken off by a signal is tried again.
    for (;;) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) text.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as failed, even if it had printed something.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

}  // namespace

const std::vector<std::string>& BalancePlayers() {
    // The order matters: LongestFirst takes a name's place in this list as the player's skill.
    static const std::vector<std::string> players = {"idle",    "novice", "casual",
                                                     "skilled", "expert", "flawless"};
    return players;
}

bool IsBalancePlayer(const std::string& name) {
    for (const std::string& p : BalancePlayers())
        if (p == name) return true;
    return false;
}

std::vector<std::string> RunnerCommand(const std::string& runner, const std::string& content,
                                       const BalanceGame& game) {
    std::vector<std::string> c = {runner,    "--headless",          "--content",
                                  content,   "--level",             std::to_string(game.level),
                                  "--seed",  std::to_string(game.seed)};
    // Idle gets no bot, flawless the bot without a profile, and the other players the bot with a
    // profile of their own name.
    if (game.player != "idle") c.push_back("--bot");
    if (game.player != "idle" && game.player != "flawless") {
        c.push_back("--profile");
        c.push_back(game.player);
    }
    return c;
}

std::optional<BalanceOutcome> ReadRunSummary(const std::string& text, const BalanceGame& game) {
    // The summary is the last line printed.
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (size_t cut = line.find_last_of('\n'); cut != std::string::npos) line = line.substr(cut + 1);
    // A line that is not JSON gives a discarded value instead of an exception. In an object, a
    // missing key becomes null in the check below and fails it, so the game counts as failed.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j["result"].is_string() || !j["frames"].is_number_integer())
        return std::nullopt;
    BalanceOutcome o;
    o.game = game;
    o.won = j["result"] == "win";
    o.earnedGem = j.value("earnedGem", 0);
    o.wealth = j.value("wealth", 0);
    o.multiplier = j.value("multiplier", 1);
    if (j["profile"].is_object()) o.keys = j["profile"].value("keys", 0);
    // Frames are counted at 60 a second: 5400 frames are 90 s.
    o.seconds = double(j["frames"].get<int64_t>()) / 60.0;
    return o;
}

std::vector<BalanceGame> BalanceGames(const std::vector<int>& levels,
                                      const std::vector<std::string>& players, int runs) {
    std::vector<BalanceGame> games;
    // Each level and player gets the same seeds from 1 up, so players are compared on equal terms.
    // 11 levels, 5 players and 100 runs make 5500 games.
    for (int level : levels)
        for (const std::string& player : players)
            for (int i = 1; i <= runs; ++i) games.push_back({level, player, uint64_t(i)});
    return games;
}

std::vector<size_t> LongestFirst(const std::vector<BalanceGame>& games) {
    const std::vector<std::string>& players = BalancePlayers();
    auto skill = [&](const std::string& player) {
        // A name not in the list gets the index past its end and so ranks above flawless.
        return std::find(players.begin(), players.end(), player) - players.begin();
    };
    std::vector<size_t> order(games.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stronger players go first, then higher levels: flawless on 11, flawless on 3, then expert on
    // 11. With the long games begun early, short ones fill the end and fewer workers stand idle.
    // Seeds keep their order because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const BalanceGame &x = games[a], &y = games[b];
        if (skill(x.player) != skill(y.player)) return skill(x.player) > skill(y.player);
        return x.level > y.level;
    });
    return order;
}

BalancePlayResult PlayBalanceGames(const std::string& runner, const std::string& content,
                                   const std::vector<BalanceGame>& games, int jobs,
                                   const std::function<void(size_t done)>& progress) {
    std::vector<std::optional<BalanceOutcome>> played(games.size());
    std::vector<std::string> failures;
    const std::vector<size_t> order = LongestFirst(games);
    std::atomic<size_t> next{0};
    std::mutex lock;
    size_t done = 0;
    auto work = [&] {
        // The atomic counter hands each place in the order to one worker only; a worker stops at
        // its first number past the end.
        for (size_t n = next++; n < games.size(); n = next++) {
            const size_t i = order[n];
            const auto command = RunnerCommand(runner, content, games[i]);
            std::optional<std::string> text = CommandOutput(command);
            std::optional<BalanceOutcome> o = text ? ReadRunSummary(*text, games[i]) : std::nullopt;
            // Taken only after the child has ended, so games still run side by side. It guards
            // played, failures and done, and progress is called under it, so the counts it gets
            // rise one by one.
            std::lock_guard<std::mutex> hold(lock);
            played[i] = o;
            if (!o) {
                std::string line;
                for (const std::string& a : command) line += (line.empty() ? "" : " ") + a;
                failures.push_back(line);
            }
            if (progress) progress(++done);
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::max(1, jobs); ++j) workers.emplace_back(work);
    for (std::thread& t : workers) t.join();
    BalancePlayResult result;
    // Failed games are left out, so there may be fewer outcomes than games.
    for (auto& o : played)
        if (o) result.outcomes.push_back(*o);
    result.failures = std::move(failures);
    return result;
}

}  // namespace tools
