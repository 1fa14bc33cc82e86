/*
 * Checks AppUpdateCall against a scripted app store that counts what is asked of it. Once added to
 * an object, the component looks for an update by itself within a few frames and starts the update
 * flow only on a successful answer that one is available. A review has to be asked for and takes
 * two stages, request then launch, either of which can fail. The last test drives reviews from the
 * game's own level loading.
 */
#include "services/app_update_call.h"
#include "meta/profile.h"
#include "services/ads.h"
#include "support/run_fixture.h"

namespace {

using engine::StoreError;
using engine::UpdateAvailability;

class StorePrompts : public testing_support::EngineTest {
protected:
    AppUpdateCall* prompts() {
        // Made on first use and then reused, so the review requests of a test share one component
        // and should need only one client.
        if (!prompts_) prompts_ = make("AdManager")->addComponent<AppUpdateCall>();
        return prompts_;
    }
    platform::headless::ScriptedAppStore& store() { return platform.appStore; }

private:
    AppUpdateCall* prompts_ = nullptr;
};

struct UpdateCase {
    const char* name;
    engine::AppUpdateInfo answer;
    bool updates;
};

TEST_F(StorePrompts, TheUpdateFlowStartsOnlyWhenTheStoreHasAnUpdate) {
    // The last case reports an available update but marks the request as failed, so that flag
    // alone must stop the flow.
    const UpdateCase cases[] = {
        {"available", {true, UpdateAvailability::UpdateAvailable}, true},
        {"none", {true, UpdateAvailability::UpdateNotAvailable}, false},
        {"in progress", {true, UpdateAvailability::UpdateInProgress}, false},
        {"request failed", {false, UpdateAvailability::UpdateAvailable}, false},
    };
    for (const UpdateCase& c : cases) {
        start();
        store() = {};
        // Set before the component is added, because it asks without any further call.
        store().updateAnswer = c.answer;
        make("AdManager")->addComponent<AppUpdateCall>();
        step(3);
        EXPECT_EQ(store().updateClientsMade, 1) << c.name;
        EXPECT_EQ(store().updateInfoRequests, 1) << c.name;
        EXPECT_EQ(store().immediateUpdatesStarted, c.updates ? 1 : 0) << c.name;
        if (c.updates) {
            EXPECT_TRUE(store().lastUpdateAllowedAssetPackDeletion);
        }
        step(60);
        EXPECT_EQ(store().updateInfoRequests, 1) << c.name << ": looked for once";
    }
}

struct UpdateReviewCase {
    const char* name;
    StoreError request, launch;
    // Counts attempts: 1 even when the launch itself fails, 0 when the request failed first.
    int launched;
    const char* logged;  // empty: nothing
};

TEST_F(StorePrompts, ReviewErrorsEndInTheLog) {
    const UpdateReviewCase cases[] = {
        {"accepted", StoreError::NoError, StoreError::NoError, 1, ""},
        {"request fails", StoreError::NetworkError, StoreError::NoError, 0,
         "mymy requestFlowOperation NetworkError"},
        {"launch fails", StoreError::NoError, StoreError::InternalError, 1,
         "mymy launchFlowOperation InternalError"},
    };
    for (const UpdateReviewCase& c : cases) {
        logs.clear();
        // Only the launch count starts over for each case; the requests add up to the 3 checked at
        // the end.
        store().reviewFlowsLaunched = 0;
        store().reviewRequestError = c.request;
        store().reviewLaunchError = c.launch;
        EXPECT_NO_THROW(prompts()->RequestForReview());
        step(3);
        EXPECT_EQ(store().reviewFlowsLaunched, c.launched) << c.name;
        EXPECT_EQ(logs.count(engine::log::Level::Error, "mymy"), *c.logged ? 1 : 0) << c.name;
        if (*c.logged) {
            EXPECT_TRUE(logs.contains(c.logged)) << c.name;
        }
    }
    EXPECT_EQ(store().reviewClientsMade, 1);
    EXPECT_EQ(store().reviewFlowsRequested, 3);
}

// Every third level asks for a review at its set-up, through the manager of the boot scene,
// and the review client made the first time serves every later request.
class ReviewAtSetUp : public testing_support::RunTest {};

TEST_F(ReviewAtSetUp, EveryThirdLevelAsksWithOneClient) {
    writeFinishLines(10.f);
    for (int n = 1; n <= 10; ++n) writeLevel(n, {{"Road", 30.f}});
    world().loadScene("Main");
    step();
    std::vector<int> requested;
    for (int n = 1; n <= 10; ++n) {
        // Set before the scene loads, since the level's set-up decides whether to ask.
        Profile::Instance()->Level(n);
        world().loadScene("Gameplay");
        step(3);
        ASSERT_NE(game(), nullptr) << "level " << n;
        // A running total: levels 3, 6 and 9 raise it to 1, 2 and 3, and level 10 leaves it at 3.
        requested.push_back(platform.appStore.reviewFlowsRequested);
    }
    EXPECT_EQ(requested, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_EQ(platform.appStore.reviewClientsMade, 1);
    EXPECT_EQ(platform.appStore.reviewFlowsLaunched, 3);
}

}  // namespace
