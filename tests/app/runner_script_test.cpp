// `runner --headless --script`: whole sessions through the game's own screens.

#include "support/engine_fixture.h"
#include "support/process.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>

namespace {

using nlohmann::json;
using testing_support::runProgram;
using testing_support::TempContent;

// From the first launch's start-up screen through consent and the home screen to a run
// started by a tap on the play area, then the result screen's way on. The result shows the
// win group after a landing and the lose group otherwise: one of the two taps is there.
const char* kFirstSession = R"({"steps": [
    {"wait": "CCPAScene"},
    {"after": 0.5, "tap": "ConsentCanvas/Card/Agree"},
    {"wait": "Home"},
    {"after": 1, "tap": [540, 700]},
    {"wait": "Result"},
    {"after": 3, "tap": "ResultCanvas/Win/Collect"},
    {"after": 1, "tap": "ResultCanvas/Lose/Retry"},
    {"after": 1, "wait": "Home"}
  ], "then": 1})";

// Runs the program on a script and keeps its exit code in `status`. The script and the store lie
// in `dir`, which lasts for one test, so several plays in a test can share a store while separate
// tests start afresh.
class ScriptedSession : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) {
        dir.write(name, text);
        return (dir.root() / name).string();
    }
    // Each call overwrites script.json, runs the program and returns its summary. Parsing is told
    // not to throw: output that is no JSON, as after a refusal, gives a discarded value and the
    // test can still look at `status`.
    json play(const std::string& script, const std::string& extra = "") {
        auto r = runProgram(RUNNER_BINARY,
                            "--headless --script " + file("script.json", script) + " " + extra);
        // The wait status packs more than the exit code, so the code has to be taken out of it.
        status = WEXITSTATUS(r.status);
        return json::parse(r.out, nullptr, false);
    }
    std::string store() { return (dir.root() / "store.db").string(); }
    TempContent dir;
    // No exit code can be -1, so a test that forgot to play would not pass by chance.
    int status = -1;
};

using Names = std::vector<std::string>;

TEST_F(ScriptedSession, AFreshInstallGoesThroughConsentHomeARunAndTheResultToTheNextRun) {
    json s = play(kFirstSession, "--store " + store());
    ASSERT_EQ(status, 0);
    // Gameplay comes before each of the consent and home screens, so it is listed again after the
    // consent and after the result.
    EXPECT_EQ(s["scenes"].get<Names>(), (Names{"Main", "Gameplay", "CCPAScene", "Gameplay", "Home",
                                               "Result", "Gameplay", "Home"}));
    ASSERT_EQ(s["runs"].size(), 1u);
    const json& run = s["runs"][0];
    EXPECT_EQ(run["level"], 1);
    // The run is not seeded and may end either way, so the checks below follow from its result
    // instead of expecting one.
    bool won = run["result"] == "win";
    json profile = s["profile"];
    // Ten gems make one coin and the rest is dropped: 57 gems give 5 coins.
    EXPECT_EQ(profile["coins"], run["earnedGem"].get<int>() / 10);
    EXPECT_EQ(profile["level"], won ? 2 : 1);
    // One finished run adds a sixth, won or lost.
    EXPECT_NEAR(profile["skinProgress"].get<double>(), 1.0 / 6.0, 1e-6);
    EXPECT_EQ(profile["firstOpen"], true);
    EXPECT_EQ(s["events"][0], "StartLevel_1");
    // Back on the home screen the next level has already been announced: level 2 after a win,
    // level 1 again after a loss.
    EXPECT_EQ(s["events"].back(), won ? "StartLevel_2" : "StartLevel_1");

    // The second launch keeps the progress and the consent.
    json again = play(R"({"steps": [{"wait": "Home"}], "then": 1})", "--store " + store());
    ASSERT_EQ(status, 0);
    // No CCPAScene this time, which shows that the consent was read back from the store.
    EXPECT_EQ(again["scenes"].get<Names>(), (Names{"Main", "Gameplay", "Home"}));
    EXPECT_EQ(again["profile"]["firstOpen"], false);
    EXPECT_EQ(again["profile"]["level"], profile["level"]);
    EXPECT_EQ(again["profile"]["coins"], profile["coins"]);
    EXPECT_TRUE(again["runs"].empty());
}

TEST_F(ScriptedSession, AProgressResetClearsTheNamedStoreAndNoFileBesideIt) {
    // The first session makes progress for the reset to erase.
    ASSERT_EQ(play(kFirstSession, "--store " + store())["runs"].size(), 1u);
    // Files of the same names as old save files, which are not the game's to delete.
    dir.write("user.dat", "someone else's");
    dir.write("shop_save", "someone else's");
    json s = play(R"({"steps": [
        {"wait": "Home"},
        {"after": 0.5, "tap": "HomeCanvas/Settings"},
        {"wait": "SettingsScene"},
        {"after": 0.5, "tap": "SettingsCanvas/SafeArea/Panel/Reset"},
        {"after": 0.5, "tap": "SettingsCanvas/SafeArea/ResetConfirmation/Card/Erase"}
      ], "then": 0.5})", "--store " + store());
    ASSERT_EQ(status, 0);
    // These are a fresh player's values. `firstOpen` tells most, as a second launch without a
    // reset has it false.
    EXPECT_EQ(s["profile"]["level"], 1);
    EXPECT_EQ(s["profile"]["coins"], 0);
    EXPECT_EQ(s["profile"]["firstOpen"], true);
    EXPECT_TRUE(std::filesystem::exists(dir.root() / "user.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir.root() / "shop_save"));
}

TEST_F(ScriptedSession, TheTermsButtonOpensTheGamesOwnTermsDocument) {
    json s = play(R"({"steps": [{"wait": "CCPAScene"}, {"tap": "ConsentCanvas/Card/Terms"}]})");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s["links"], json::array({"https://www.wealthrun.example/terms-of-service"}));
    // The tap opens the document but does not leave the consent screen.
    EXPECT_EQ(s["scenes"].back(), "CCPAScene");
}

TEST_F(ScriptedSession, AScriptThatIsNotAScriptIsRefused) {
    // Valid JSON with an unknown step is refused just like text that is no JSON, and no summary is
    // printed.
    EXPECT_TRUE(play(R"({"steps": [{"jump": true}]})").is_discarded());
    EXPECT_EQ(status, 2);
    play("not json");
    EXPECT_EQ(status, 2);
}

TEST_F(ScriptedSession, AStepOnAWidgetThatIsNotShownIsSkipped) {
    // Neither step waits for a scene, so the session ends half a second later, still in the first
    // scene.
    json s = play(R"({"steps": [{"tap": "Nowhere/Button"}, {"key": "Space"}], "then": 0.5})");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s["scenes"].get<Names>(), Names{"Main"});
}

TEST_F(ScriptedSession, AScriptStillRunningAtTheTimeLimitSaysSo) {
    json s = play(R"({"steps": [{"wait": "Nowhere"}]})", "--max-seconds 8");
    EXPECT_EQ(status, 5);
    // 8 seconds at 60 frames each.
    EXPECT_EQ(s["frames"], 480);
}

TEST_F(ScriptedSession, TheShopOpensFromTheHomeScreenAndLeadsBackToIt) {
    // No store is named, so the session starts with the consent screen. The drag moves 600 units
    // to the left before the unlock is tapped.
    json s = play(R"({"steps": [
        {"wait": "CCPAScene"},
        {"after": 0.5, "tap": "ConsentCanvas/Card/Agree"},
        {"wait": "Home"},
        {"after": 0.5, "tap": "HomeCanvas/Shop"},
        {"wait": "Shop"},
        {"after": 0.5, "drag": {"from": [900, 790], "to": [300, 790], "seconds": 0.3}},
        {"after": 1, "tap": "ShopCanvas/Unlock"},
        {"after": 0.5, "tap": "ShopCanvas/Close"},
        {"wait": "Home"}
      ], "then": 1})");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s["scenes"].get<Names>(), (Names{"Main", "Gameplay", "CCPAScene", "Gameplay", "Home",
                                               "Shop", "Gameplay", "Home"}));
    EXPECT_EQ(s["profile"]["coins"], 0) << "nothing to pay an unlock with";
}

}  // namespace
