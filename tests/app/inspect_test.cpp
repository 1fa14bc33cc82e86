// `runner inspect`: a level set up as a run would, described part by part and element by
// element without playing it.

#include "support/engine_fixture.h"
#include "support/process.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using testing_support::runProgram;

// A straight of 10 and a right turn; one element 5 along the straight.
const char* const kLevel = R"({"name": "Level1", "components": [{"type": "Level", "theme": "Abstract"}],
  "children": [
    {"name": "Straight", "components": [{"type": "GroupPath", "points": [[0, 0, 0], [0, 0, 10]]}],
     "children": [{"name": "Marker", "components": [{"type": "GroupElement", "position": 5}]}]},
    {"name": "Turn", "components": [{"type": "GroupPath", "points": [[0, 0, 0], [0, 0, 4], [10, 0, 4]]}]}]})";

class Inspect : public ::testing::Test {
protected:
    void SetUp() override {
        content.write("Levels/Level1.json", kLevel);
        for (int k = 0; k < 3; ++k)
            content.write(fmt::format("FinishLine_{}.json", k),
                          fmt::format(R"({{"name": "Finish{}", "components": [{{"type": "FinishLine",
                              "offCurve": true, "points": [[0, 0, 0], [0, 0, {}]]}}]}})",
                                      k, 20 + 10 * k));
    }
    testing_support::ProcessResult inspect(const std::string& args) {
        return runProgram(RUNNER_BINARY,
                          "--content " + content.root().string() + " inspect " + args);
    }
    testing_support::TempContent content;
};

TEST_F(Inspect, DescribesEachPartAndElementAsARunWouldSetThemUp) {
    auto r = inspect("Levels/Level1 --finish 1 --json");
    ASSERT_EQ(r.status, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["finishLine"], 1);
    EXPECT_EQ(j["theme"], "Abstract");
    auto& parts = j["parts"];
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]["kind"], "GroupPath");
    // 21 samples half a unit apart make a length of 10.5.
    EXPECT_DOUBLE_EQ(parts[0]["length"].get<double>(), 10.5);
    EXPECT_EQ(parts[0]["endPoint"], nlohmann::json::array({0, 0, 10}));
    EXPECT_EQ(parts[0]["outDirection"], nlohmann::json::array({0, 0, 1}));
    // The turn starts where the straight ends and leaves along +x.
    EXPECT_EQ(parts[1]["endPoint"], nlohmann::json::array({10, 0, 14}));
    EXPECT_EQ(parts[1]["outDirection"], nlohmann::json::array({1, 0, 0}));
    // Finish line 1 (30 long) follows, along +x from the turn's end.
    EXPECT_EQ(parts[2]["name"], "Finish1");
    EXPECT_EQ(parts[2]["kind"], "FinishLine");
    EXPECT_EQ(parts[2]["endPoint"], nlohmann::json::array({40, 0, 14}));

    auto& elements = parts[0]["elements"];
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]["kind"], "GroupElement");
    EXPECT_DOUBLE_EQ(elements[0]["Position"].get<double>(), 5.0);
    // Fraction 5 / 10.5 of the way through the 20 sample steps of half a unit.
    auto world = elements[0]["world"];
    EXPECT_NEAR(world[2].get<double>(), 0.5 * 20.0 * 5.0 / 10.5, 1e-3);
    EXPECT_NEAR(world[0].get<double>(), 0.0, 1e-4);
}

TEST_F(Inspect, AFileOutsideTheContentWorksTooAndTheTextFormReadsTheSame) {
    content.write("elsewhere/draft.json", kLevel);
    auto file = content.root() / "elsewhere" / "draft.json";
    auto j = nlohmann::json::parse(inspect(file.string() + " --finish 0 --json").out);
    EXPECT_EQ(j["parts"][2]["name"], "Finish0");
    auto text = inspect(file.string() + " --finish 0");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("GroupPath Turn: length"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("GroupElement Marker: Position 5.00"), std::string::npos) << text.out;
}

TEST_F(Inspect, WhatIsNoLevelIsRefused) {
    content.write("Plain.json", R"({"name": "Plain"})");
    content.write("Levels/Empty.json", R"({"name": "Empty", "components": [{"type": "Level"}]})");
    content.write("Levels/Point.json", R"({"name": "Point", "components": [{"type": "Level"}],
        "children": [{"name": "Dot", "components": [{"type": "GroupPath", "points": [[0, 0, 0]]}]}]})");
    for (const char* source : {"Levels/Missing", "Plain", "Levels/Empty", "Levels/Point"})
        EXPECT_NE(inspect(source).status, 0) << source;
    EXPECT_NE(inspect("Levels/Level1 --finish 3").status, 0);
}

}  // namespace
