// The runner program as players and tools use it: its exit codes and the summary it prints.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Result {
    int status;
    std::string out;
};

Result run(const std::string& args) {
    std::string command = std::string(RUNNER_BINARY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    Result r{-1, {}};
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = pclose(pipe);
    return r;
}

TEST(RunnerProgram, RunsTheBootSceneForSomeFrames) {
    EXPECT_EQ(run("--headless --frames 30").status, 0);
}

TEST(RunnerProgram, ALevelRunPrintsOneStableJsonSummary) {
    Result r = run("--headless --level 1 --seed 5 --json");
    ASSERT_EQ(r.status, 0);
    auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "result", "frames", "earnedGem", "wealth",
                                              "multiplier", "events", "sounds", "profile"}));
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["result"], "win");
    EXPECT_GT(j["frames"].get<int>(), 0);
    EXPECT_EQ(j["events"], nlohmann::json::array({"StartLevel_1", "win_1"}));
    EXPECT_EQ(j["profile"]["level"], 2);
    EXPECT_TRUE(j["profile"].contains("coins"));
    EXPECT_TRUE(j["profile"].contains("keys"));
    // Seeded runs repeat frame for frame.
    EXPECT_EQ(run("--headless --level 1 --seed 5").out, r.out);
}

TEST(RunnerProgram, ARunOutOfTimeIsStillRunning) {
    Result r = run("--headless --level 3 --max-seconds 2");
    ASSERT_EQ(r.status, 0);
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["result"], "running");
    EXPECT_EQ(j["events"], nlohmann::json::array({"StartLevel_3"}));
}

TEST(RunnerProgram, BadArgumentsAreRefusedWithAnError) {
    EXPECT_NE(run("--level abc").status, 0);
    EXPECT_NE(run("--frames -3").status, 0);
}

}  // namespace
