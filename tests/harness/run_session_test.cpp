// A whole run of a shipped level booted as the app boots: the boot scene first, which hands
// over to the gameplay scene.

#include "harness/run_session.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "services/analytics.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

class BootedRun : public EngineTest {
protected:
    void SetUp() override {
        platform.setStore(&store);
        EngineTest::SetUp();
        Settings::isCCPA_GDPR(true);
    }
    platform::SqliteStore store;
};

TEST_F(BootedRun, TheBootObjectsLiveAndTheAppAnalyticsSignInHappens) {
    RunSession session(1, 300.f);
    RunSummary summary = session.play();
    EXPECT_EQ(summary.result, "win");
    EXPECT_TRUE(AnalyticsSignInHandler::isInitialize);
    EXPECT_EQ(platform.analytics.names(platform::headless::RecordedEvent::Service::App),
              (std::vector<std::string>{"StartLevel_1", "win_1"}));
    engine::Scene& kept = world().surviveScene();
    EXPECT_TRUE(kept.find("AnalyticsSignIn"));
    EXPECT_TRUE(kept.find("GameManager"));
}

}  // namespace
