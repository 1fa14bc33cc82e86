/*
 * Checks which of two recorded services, the engine's own and the app SDK's, an analytics event
 * reaches. A test scripts the dependency answer, adds an AnalyticsSignInHandler to ask for it,
 * logs through the Analytics singleton and reads the names back from the headless platform's
 * record. The static flag isInitialize links the two halves: the handler sets it on a good answer,
 * and from then on the app SDK gets events as well.
 */
#include "services/analytics.h"
#include "meta/profile.h"
#include "platform/common/sqlite_store.h"
#include "support/engine_fixture.h"

namespace {

using platform::headless::RecordedEvent;
using Names = std::vector<std::string>;

class AnalyticsEvents : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The store is handed over before the base set-up runs, so whatever that set-up starts
        // already finds it.
        platform.setStore(&store);
        EngineTest::SetUp();
    }
    void signIn(engine::DependencyStatus answer) {
        // The answer has to be scripted before the handler is added, because the handler asks for
        // it during the frames stepped below.
        platform.analytics.dependencyAnswer = answer;
        make("signIn")->addComponent<AnalyticsSignInHandler>();
        step(3);  // started, asked, answered a frame later
    }
    Names engineNames() { return platform.analytics.names(RecordedEvent::Service::Engine); }
    Names appNames() { return platform.analytics.names(RecordedEvent::Service::App); }
    platform::SqliteStore store;
};

TEST_F(AnalyticsEvents, BeforeTheSdkIsReadyEventsReachOnlyTheEngine) {
    Analytics::Instance()->LogEvent("early");
    signIn(engine::DependencyStatus::Available);
    Analytics::Instance()->LogEvent("late");
    EXPECT_EQ(engineNames(), (Names{"early", "late"}));
    EXPECT_EQ(appNames(), (Names{"late"}));
    EXPECT_TRUE(AnalyticsSignInHandler::isInitialize);
    EXPECT_TRUE(platform.analytics.collectionEnabled);
}

TEST_F(AnalyticsEvents, BlanksGoToTheEngineAsTheyAreAndAreTrimmedForTheSdk) {
    signIn(engine::DependencyStatus::Available);
    Analytics::Instance()->LogEvent("  StartLevel_3 \t");
    EXPECT_EQ(engineNames(), (Names{"  StartLevel_3 \t"}));
    EXPECT_EQ(appNames(), (Names{"StartLevel_3"}));
}

TEST_F(AnalyticsEvents, AFailedDependencyCheckIsLoggedOnceAndKeepsTheSdkOff) {
    signIn(engine::DependencyStatus::UnavailableMissing);
    Analytics::Instance()->LogEvent("x");
    EXPECT_FALSE(AnalyticsSignInHandler::isInitialize);
    EXPECT_TRUE(appNames().empty());
    EXPECT_EQ(logs.count(engine::log::Level::Error, "UnavailableMissing"), 1);
    // The flag belongs to one life of the app.
    signIn(engine::DependencyStatus::Available);
    // The sign-in just before was answered Available, which turns the flag on as in the first
    // test. Finding it off again therefore shows that a new start resets the static.
    start();
    EXPECT_FALSE(AnalyticsSignInHandler::isInitialize);
}

TEST_F(AnalyticsEvents, LevelAndAdEventsAreNamedFromTheProfileAndTheEnums) {
    Profile::Instance()->Level(12);
    Analytics& a = *Analytics::Instance();
    a.LevelStart();
    a.LevelComplete();
    a.LevelFail();
    a.LevelRevive();
    a.LevelTimeout();
    a.AdEvent(GAAdAction::Show, GAAdType::Interstitial, "sdk", "placement");
    a.LogEvent("withParam", "key", "value");
    EXPECT_EQ(engineNames(),
              (Names{"level_12_start", "level_12_win", "level_12_lose", "level_12_revive",
                     "level_12_timeout", "Show_Interstitial", "withParam"}));
    // There was no sign-in here, so no app copy follows the engine's record and the last event is
    // the one with the parameter.
    EXPECT_EQ(platform.analytics.events.back().parameters,
              (engine::EventParameters{{"key", "value"}}));
}

}  // namespace
