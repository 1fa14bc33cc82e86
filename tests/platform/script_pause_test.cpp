// A scripted session (`runner --headless --script`) pauses a run with the Escape key: the
// run waits for as long as the pause lasts and then goes on to the same end.

#include "support/engine_fixture.h"
#include "support/process.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>

namespace {

using nlohmann::json;
using testing_support::runProgram;
using testing_support::TempContent;

std::string session(const std::string& pause) {
    return R"({"steps": [
        {"wait": "CCPAScene"}, {"after": 0.5, "tap": "ConsentCanvas/Card/Agree"},
        {"wait": "Home"}, {"after": 1, "tap": [540, 700]},)" +
           pause + R"(
        {"wait": "Result", "timeout": 120}], "then": 0.5})";
}

json play(TempContent& dir, const std::string& script) {
    dir.write("script.json", script);
    auto r = runProgram(RUNNER_BINARY, "--headless --script " + (dir.root() / "script.json").string());
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
    return json::parse(r.out, nullptr, false);
}

TEST(ScriptedPause, EscapePausesTheRunForAsLongAsThePauseLasts) {
    TempContent dir;
    json plain = play(dir, session(""));
    json paused = play(dir, session(R"(
        {"after": 3, "key": "Escape"}, {"wait": "Pause"},
        {"after": 10, "tap": "PauseCanvas/Card/Resume"},)"));
    ASSERT_FALSE(plain.is_discarded());
    ASSERT_FALSE(paused.is_discarded());
    auto scenes = paused["scenes"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Pause"), scenes.end());
    ASSERT_EQ(paused["runs"].size(), 1u);
    EXPECT_EQ(paused["runs"][0]["result"], plain["runs"][0]["result"]);
    // Ten seconds of pause are ten seconds more of the session; the run itself is as long.
    int more = paused["frames"].get<int>() - plain["frames"].get<int>();
    EXPECT_NEAR(more, 10 * 60, 30);
}

}  // namespace
