/*
 * Carries the balance command from its options to its output. RunBalance makes a list of games
 * from the options and plays it through PlayWithProgress, which adds a progress line and timing to
 * PlayBalanceGames. The outcomes then become table rows and economy figures, printed as text or
 * JSON, with a plot if asked for. Results go to stdout and progress, rates and failures to stderr,
 * so the output can be piped. When measuring speed, the games are played twice and just the
 * timings are printed.
 */
#include "tools/balance_command.h"

#include "tools/balance_report.h"
#include "tools/balance_runs.h"
#include "tools/difficulty_plot.h"
#include "tools/economy_model.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sys/resource.h>
#include <thread>

namespace tools {

namespace {

namespace fs = std::filesystem;

// The link names the running executable, so the runner is found whatever the working directory is.
// If it cannot be read, the bare name is left, which posix_spawn takes relative to the working
// directory because it does not search PATH.
std::string RunnerBesideTool() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("runner") : (self.parent_path() / "runner").string();
}

int PetsInShop(const std::string& content) {
    std::ifstream in(fs::path(content) / "ShopData.json");
    // Parsing without exceptions turns a missing or broken file into a discarded value. That is
    // not an object, so the count falls through to the default of EconomyRules.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j["components"].is_array())
        for (const auto& c : j["components"])
            if (c.is_object() && c.value("type", "") == "ShopData" && c["skinList"].is_array())
                return int(c["skinList"].size());
    return EconomyRules{}.skins;
}

/// Seconds of processor time the ended child processes have used so far.
double ChildrenCpuSeconds() {
    rusage use{};
    // Children count here once they have been waited for, which CommandOutput does for each one it
    // starts. Seconds and microseconds are joined: 3 s and 250000 us give 3.25.
    getrusage(RUSAGE_CHILDREN, &use);
    auto of = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return of(use.ru_utime) + of(use.ru_stime);
}

/// What playing the games took: seconds on the clock and of processor time.
struct PlayTimes {
    double seconds = 0.0, cpuSeconds = 0.0;
};

/// The machine's load average over the last minute; -1 when it cannot be read.
double LoadAverage() {
    double load[1] = {-1.0};
    // getloadavg returns how many samples it filled in, so anything but the one asked for counts
    // as a failure.
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

/// Plays the games, showing on stderr how far it has got, and says how long it took.
BalancePlayResult PlayWithProgress(const std::string& runner, const std::string& content,
                                   const std::vector<BalanceGame>& games, int jobs,
                                   PlayTimes& times) {
    // The progress callback runs on the worker threads; this guards lastShown and keeps the lines
    // on stderr whole.
    std::mutex shown;
    // The counter is a running total for the whole process, so the difference leaves out children
    // of earlier calls, such as the first pass of a speed measurement.
    const double cpuBefore = ChildrenCpuSeconds();
    auto started = std::chrono::steady_clock::now();
    auto lastShown = started;
    auto progress = [&](size_t done) {
        std::lock_guard<std::mutex> hold(shown);
        auto now = std::chrono::steady_clock::now();
        // At most one line every 200 ms, but the last one is always shown, as it ends the line
        // that the carriage returns keep overwriting. The callback is called once a game, so
        // games.size() is not zero in the division.
        if (done < games.size() && now - lastShown < std::chrono::milliseconds(200)) return;
        lastShown = now;
        std::cerr << fmt::format("\rbalance: {}/{} runs ({:.0f}%) on {} jobs", done, games.size(),
                                 100.0 * double(done) / double(games.size()), jobs)
                  << (done == games.size() ? "\n" : "") << std::flush;
    };
    BalancePlayResult result = PlayBalanceGames(runner, content, games, jobs, progress);
    times.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    times.cpuSeconds = ChildrenCpuSeconds() - cpuBefore;
    return result;
}

}  // namespace

std::vector<int> ParseLevels(const std::string& text) {
    int a = 0, b = 0;
    char dash = 0, rest = 0;
    std::vector<int> levels;
    // The number of items read tells the forms apart: "5" reads 1, "3-7" reads 3, "3-" reads 2 and
    // "3-7x" reads 4, the last caught by the extra character. Only 1 and 3 are accepted.
    const int read = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &rest);
    if (read == 1) b = a;
    else if (read != 3 || dash != '-') return levels;
    // A range that starts below 1, runs backwards or goes past 10000 gives the empty list, which
    // RunBalance reports with status 2.
    if (a < 1 || b < a || b > 10000) return levels;
    for (int l = a; l <= b; ++l) levels.push_back(l);
    return levels;
}

// CLI11 keeps references to the fields of o and fills them when the command line is parsed, so o
// must outlive that. Options not given keep the initial values of BalanceOptions. The text of
// --levels is not checked here but in RunBalance.
CLI::App* AddBalanceCommand(CLI::App& app, BalanceOptions& o) {
    CLI::App* c = app.add_subcommand(
        "balance",
        "play every level many times as each kind of player (in child processes of the runner) "
        "and print the win rates, what the runs pay and the economy of a casual player");
    c->add_option("--levels", o.levels, "levels A-B, or one level (default 1-11, 11 the bonus level)");
    c->add_option("--runs", o.runs, "runs per level and player, with seeds 1 to N")
        ->check(CLI::Range(1, 100000));
    c->add_option("--profiles", o.players,
                  "kinds of player: idle (never steers), novice, casual, skilled, expert, "
                  "flawless (the bot at its best)")
        ->delimiter(',')
        ->check(CLI::IsMember(BalancePlayers()));
    // The range starts at 1, so the 0 that stands for every core comes only from the default.
    c->add_option("--jobs", o.jobs, "games played at once (default: every core)")
        ->check(CLI::Range(1, 1024));
    c->add_flag("--json", o.json, "print the table and the economy as one JSON object");
    c->add_option("--plot", o.plot, "draw the win rate by level of each player to this SVG file");
    c->add_option("--runner", o.runner, "the runner program (default: the one beside runner_tool)");
    c->add_flag("--measure-speed", o.measureSpeed,
                "play the games once on one job and once on --jobs, and print the runs per "
                "second of each");
    return c;
}

int RunBalance(const BalanceOptions& o, const std::string& content) {
    const std::vector<int> levels = ParseLevels(o.levels);
    if (levels.empty()) {
        std::cerr << "--levels must be A-B or A with 1 <= A <= B, not '" << o.levels << "'\n";
        return 2;
    }
    const std::string runner = o.runner.empty() ? RunnerBesideTool() : o.runner;
    // hardware_concurrency may return 0 when the number is unknown; the max then leaves one job.
    const int jobs = o.jobs > 0 ? o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<BalanceGame> games = BalanceGames(levels, o.players, o.runs);

    if (o.measureSpeed) {
        // The processor time a run takes and the cores the jobs got tell a tool that cannot
        // keep its jobs busy from a machine whose cores are taken by other work.
        const double loadBefore = LoadAverage();
        PlayTimes one, all;
        PlayWithProgress(runner, content, games, 1, one);
        PlayWithProgress(runner, content, games, jobs, all);
        const double n = double(games.size());
        // For example, 1000 runs in 100 s on one job and in 12.5 s on 16 jobs are 10 and 80 runs a
        // second: 8 times as many, 0.5 times the jobs.
        const double rateOne = n / one.seconds, rateAll = n / all.seconds;
        std::cout << fmt::format(
            "{} runs: {:.1f} runs/s on 1 job, {:.1f} runs/s on {} jobs: {:.2f} times as many "
            "({:.2f} times the jobs)\n"
            "processor time a run: {:.1f} ms on 1 job, {:.1f} ms on {} jobs; cores kept busy: "
            "{:.1f} on 1 job, {:.1f} on {} jobs\n"
            "load average: {:.1f} before, {:.1f} after, on {} cores\n",
            games.size(), rateOne, rateAll, jobs, rateAll / rateOne, rateAll / rateOne / jobs,
            1000.0 * one.cpuSeconds / n, 1000.0 * all.cpuSeconds / n, jobs,
            one.cpuSeconds / one.seconds, all.cpuSeconds / all.seconds, jobs, loadBefore,
            LoadAverage(), std::thread::hardware_concurrency());
        return 0;
    }

    PlayTimes times;
    BalancePlayResult played = PlayWithProgress(runner, content, games, jobs, times);
    std::cerr << fmt::format("{} runs in {:.1f} s: {:.1f} runs/s\n", games.size(), times.seconds,
                             double(games.size()) / times.seconds);
    for (const std::string& f : played.failures) std::cerr << "printed no run summary: " << f << "\n";
    // With no outcome at all there is nothing to tabulate. If only some games failed, the rest are
    // still reported and the last line returns 1.
    if (played.outcomes.empty()) return 1;

    const std::vector<BalanceRow> rows = BalanceRows(played.outcomes, levels, o.players);
    // The economy is worked out from the casual player's runs alone, so the other players are left
    // out first. Without figures, JSON output has no "economy" key and the text prints a note
    // instead.
    std::vector<BalanceOutcome> casual;
    for (const BalanceOutcome& out : played.outcomes)
        if (out.game.player == "casual") casual.push_back(out);
    const std::vector<EconomyFigures> economy = EconomyOf(casual, {PetsInShop(content)});

    if (o.json) {
        nlohmann::ordered_json j = {{"runs", o.runs}, {"table", BalanceRowsJson(rows)}};
        if (!economy.empty()) j["economy"] = EconomyJson("casual", economy);
        std::cout << j.dump(2) << "\n";
    } else {
        std::cout << BalanceTable(rows);
        if (!economy.empty()) std::cout << "\n" << EconomyText("casual", economy);
        else std::cout << "\n(The economy needs the casual player on levels 1 to 11.)\n";
    }
    if (!o.plot.empty()) {
        std::ofstream out(o.plot);
        out << DifficultyPlot(rows, o.runs);
        // A file that could not be opened leaves the stream failed, so this one check covers that
        // too. The table is already printed by now.
        if (!out) {
            std::cerr << "The plot could not be written to '" << o.plot << "'\n";
            return 1;
        }
    }
    return played.failures.empty() ? 0 : 1;
}

}  // namespace tools
