// runner_tool balance plays each level as each kind of player in child processes of the
// runner and reads their run summaries: here a stand-in runner whose outcomes follow simple
// rules, so that every figure of the table, the economy and the plot can be worked out.

#include "support/engine_fixture.h"
#include "support/process.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

class BalanceTool : public ::testing::Test {
protected:
    /// A runner that wins with the bot and loses without it, and pays `seed` whole gems (and
    /// a half, which the result screen drops) and `keys` keys; a casual player always wins
    /// with `casualGems` whole gems a run. With `failing`, the novice prints nothing. Each
    /// game adds its level and player to `played.log`.
    void writeRunner(int casualGems = 100, int keys = 0, bool failing = false) {
        runner = folder.root() / "fake_runner";
        std::ofstream out(runner);
        out << "#!/bin/sh\n"
               "level=0; seed=0; bot=0; profile=flawless\n"
               "while [ $# -gt 0 ]; do case $1 in\n"
               "  --level) level=$2; shift;; --seed) seed=$2; shift;;\n"
               "  --bot) bot=1;; --profile) profile=$2;; esac; shift; done\n"
            << "[ $bot = 0 ] && profile=idle\n"
               "echo \"$level $profile\" >> " << (folder.root() / "played.log").string() << "\n"
            << (failing ? "[ $profile = novice ] && exit 1\n" : "")
            << "result=lose; [ $bot = 1 ] && result=win\n"
               "gems=$((seed * 10 + 5)); [ $profile = casual ] && gems=$(("
            << casualGems << " * 10))\n"
               "printf 'log line\\n{\"level\":%s,\"result\":\"%s\",\"frames\":%s,\"earnedGem\":%s,"
               "\"wealth\":%s,\"multiplier\":%s,\"profile\":{\"level\":1,\"coins\":0,\"keys\":"
            << keys << "}}\\n' $level $result $((seed * 60)) $gems $((seed - 3)) $level\n";
        out.close();
        chmod(runner.c_str(), 0755);
    }
    testing_support::ProcessResult balance(const std::string& args) {
        return testing_support::runProgram(RUNNER_TOOL_BINARY,
                                           "balance --runner " + runner.string() + " " + args);
    }
    nlohmann::json row(const nlohmann::json& table, int level, const std::string& player) {
        for (const auto& r : table)
            if (r["level"] == level && r["player"] == player) return r;
        ADD_FAILURE() << "no row for level " << level << " and " << player;
        return {};
    }

    testing_support::TempContent folder;
    std::filesystem::path runner;
};

TEST_F(BalanceTool, CountsWinsAndSpreadsWhatTheRunsPayForEveryLevelAndPlayer) {
    writeRunner();
    auto r = balance("--levels 2-3 --runs 10 --profiles idle,expert --jobs 3 --json");
    ASSERT_EQ(r.status, 0);
    nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["table"].size(), 4u);
    nlohmann::json idle = row(j["table"], 2, "idle"), expert = row(j["table"], 3, "expert");
    EXPECT_EQ(idle["runs"], 10);
    EXPECT_EQ(idle["winRate"], 0.0);
    EXPECT_EQ(expert["winRate"], 1.0);
    // Seeds 1 to 10 pay 1 to 10 whole gems: the median lies between 5 and 6, the 10% and
    // 90% points a tenth of the way in from the ends.
    EXPECT_DOUBLE_EQ(expert["gems"]["median"], 5.5);
    EXPECT_DOUBLE_EQ(expert["gems"]["p10"], 1.9);
    EXPECT_DOUBLE_EQ(expert["gems"]["p90"], 9.1);
    EXPECT_DOUBLE_EQ(expert["seconds"]["median"], 5.5);
    EXPECT_DOUBLE_EQ(expert["wealth"]["median"], 2.5);
    EXPECT_DOUBLE_EQ(expert["multiplier"]["median"], 3.0);
    // Without the casual player on every level there is no economy.
    EXPECT_FALSE(j.contains("economy"));
}

TEST_F(BalanceTool, PrintsATableAndDrawsTheCurveOfEveryPlayer) {
    writeRunner();
    const std::string plot = (folder.root() / "curve.svg").string();
    auto r = balance("--levels 1-11 --runs 2 --profiles idle,novice,expert --plot " + plot);
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("| 11 (bonus) | expert | 100.0% |"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| 1 | idle | 0.0% |"), std::string::npos) << r.out;
    std::ifstream in(plot);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++lines;
    EXPECT_EQ(lines, 3u);
    for (const char* text : {">idle<", ">novice<", ">expert<", ">Level<", ">Runs won<", ">bonus<", ">100%<"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
}

TEST_F(BalanceTool, WorksOutTheLevelsACasualPlayerNeedsForEachPet) {
    // Every run won with 100 gems and no keys. Without videos: 1500 gems after 15 levels,
    // 3000 more after 30 more. With them each result pays 500 and the shop's video the last
    // 500 of a price: 1000 + 500 after 2 levels, then 2500 + 500 five levels later; the
    // reward pet of the sixth result is the third pet owned.
    writeRunner(100, 0);
    auto r = balance("--levels 1-11 --runs 3 --profiles casual --json");
    ASSERT_EQ(r.status, 0);
    nlohmann::json careers = nlohmann::json::parse(r.out)["economy"]["careers"];
    ASSERT_EQ(careers.size(), 2u);
    const nlohmann::json& none = careers[0];
    const nlohmann::json& videos = careers[1];
    EXPECT_EQ(none["videos"], false);
    EXPECT_EQ(none["secondPetByGems"]["median"], 15);
    EXPECT_EQ(none["thirdPetByGems"]["median"], 45);
    EXPECT_EQ(none["secondPetOwned"]["median"], 15);
    EXPECT_EQ(none["thirdPetOwned"]["median"], 45);
    EXPECT_EQ(videos["secondPetByGems"]["median"], 2);
    EXPECT_EQ(videos["thirdPetByGems"]["median"], 7);
    EXPECT_EQ(videos["secondPetOwned"]["median"], 2);
    EXPECT_EQ(videos["thirdPetOwned"]["median"], 6);
}

TEST_F(BalanceTool, KeysOpenChestsThatPayBetweenFiftyAndTwoHundredAndFiftyGems) {
    // Nothing from the runs but three keys each: every result opens the chest room (the
    // reward pet comes first on every sixth). Three chests of 50 to 250 gems pay 1500 in
    // three to ten visits.
    writeRunner(0, 3);
    auto r = balance("--levels 1-11 --runs 2 --profiles casual --json");
    ASSERT_EQ(r.status, 0);
    nlohmann::json none = nlohmann::json::parse(r.out)["economy"]["careers"][0];
    EXPECT_GE(none["secondPetByGems"]["p10"], 3);
    EXPECT_LE(none["secondPetByGems"]["p90"], 12);  // two of them the reward pet's rooms
}

TEST_F(BalanceTool, StartsTheLongestGamesFirst) {
    // Better players and later levels run longer, so they start first and the short games of
    // an idle runner fill the end; the table keeps its own order.
    writeRunner();
    auto r = balance("--levels 1-2 --runs 1 --profiles idle,casual,expert --jobs 1 --json");
    ASSERT_EQ(r.status, 0);
    std::ifstream in(folder.root() / "played.log");
    std::vector<std::string> played;
    for (std::string line; std::getline(in, line);) played.push_back(line);
    EXPECT_EQ(played, (std::vector<std::string>{"2 expert", "1 expert", "2 casual", "1 casual",
                                                "2 idle", "1 idle"}));
    nlohmann::json table = nlohmann::json::parse(r.out)["table"];
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0]["level"], 1);
    EXPECT_EQ(table[0]["player"], "idle");
}

TEST_F(BalanceTool, MeasuresTheRunsPerSecondAndTheCoresItsJobsKeptBusy) {
    writeRunner();
    auto r = balance("--levels 1 --runs 4 --profiles idle,expert --jobs 2 --measure-speed");
    ASSERT_EQ(r.status, 0);
    double perSecondOne = 0, perSecondAll = 0, times = 0, ofJobs = 0, cpuOne = 0, cpuAll = 0;
    double busyOne = 0, busyAll = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(),
                          "8 runs: %lf runs/s on 1 job, %lf runs/s on 2 jobs: %lf times as many (%lf "
                          "times the jobs)\nprocessor time a run: %lf ms on 1 job, %lf ms on 2 jobs; "
                          "cores kept busy: %lf on 1 job, %lf on 2 jobs",
                          &perSecondOne, &perSecondAll, &times, &ofJobs, &cpuOne, &cpuAll, &busyOne,
                          &busyAll),
              8)
        << r.out;
    EXPECT_NEAR(times, perSecondAll / perSecondOne, 0.01);
    EXPECT_NEAR(ofJobs, times / 2, 0.01);
    EXPECT_GT(cpuOne, 0.0);
    EXPECT_GT(cpuAll, 0.0);
    // One job at a time keeps at most one core busy, two at most two.
    EXPECT_LE(busyOne, 1.05);
    EXPECT_LE(busyAll, 2.1);
    EXPECT_NE(r.out.find("load average: "), std::string::npos) << r.out;
}

TEST_F(BalanceTool, RefusesLevelsItCannotReadAndReportsGamesWithoutASummary) {
    writeRunner(100, 0, true);
    EXPECT_EQ(WEXITSTATUS(balance("--levels 3-1 --runs 2").status), 2);
    EXPECT_EQ(WEXITSTATUS(balance("--levels one --runs 2").status), 2);
    EXPECT_NE(balance("--profiles nobody --runs 2").status, 0);
    auto r = balance("--levels 1 --runs 2 --profiles novice,expert --json");
    EXPECT_EQ(WEXITSTATUS(r.status), 1);
    nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["table"].size(), 1u);  // the expert's runs still count
    EXPECT_EQ(j["table"][0]["player"], "expert");
}

TEST(BalanceToolOnTheGame, PlaysTheRealRunnerAsEachKindOfPlayer) {
    auto r = testing_support::runProgram(
        RUNNER_TOOL_BINARY, "balance --levels 3 --runs 2 --profiles idle,expert --jobs 2 --json");
    ASSERT_EQ(r.status, 0);
    nlohmann::json table = nlohmann::json::parse(r.out)["table"];
    ASSERT_EQ(table.size(), 2u);
    // An idle runner meets level 3's deadly block; the expert wins it.
    EXPECT_EQ(table[0]["player"], "idle");
    EXPECT_EQ(table[0]["winRate"], 0.0);
    EXPECT_EQ(table[1]["winRate"], 1.0);
}

}  // namespace
