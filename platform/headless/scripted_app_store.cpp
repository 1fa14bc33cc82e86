/*
 * Hands out update and review clients that answer each request with an already finished result.
 * The clients keep no state: they read the scripted answers from the store that made them and
 * count the calls there, so a test sees one record however many clients were made.
 */
#include "platform/headless/scripted_app_store.h"

namespace platform::headless {

namespace {

// Holds a reference to the store, which must outlive the client.
class ScriptedUpdates final : public engine::AppUpdateClient {
public:
    explicit ScriptedUpdates(ScriptedAppStore& store) : store_(store) {}
    std::shared_ptr<engine::Pending<engine::AppUpdateInfo>> requestUpdateInfo() override {
        ++store_.updateInfoRequests;
        // The answer is read when the request is made, so a test can change it between two
        // requests.
        return engine::finished(store_.updateAnswer);
    }
    std::shared_ptr<engine::Pending<engine::StoreError>> startImmediateUpdate(
        const engine::AppUpdateInfo&, engine::ImmediateUpdateOptions options) override {
        ++store_.immediateUpdatesStarted;
        store_.lastUpdateAllowedAssetPackDeletion = options.allowAssetPackDeletion;
        // Succeeds whatever update info is passed in; only the asset pack option is recorded.
        return engine::finished(engine::StoreError::NoError);
    }

private:
    ScriptedAppStore& store_;
};

class ScriptedReviews final : public engine::ReviewClient {
public:
    explicit ScriptedReviews(ScriptedAppStore& store) : store_(store) {}
    std::shared_ptr<engine::Pending<engine::ReviewFlow>> requestReviewFlow() override {
        ++store_.reviewFlowsRequested;
        return engine::finished(engine::ReviewFlow{store_.reviewRequestError, 1});
    }
    std::shared_ptr<engine::Pending<engine::StoreError>> launchReviewFlow(
        const engine::ReviewFlow&) override {
        // The flow passed in is not looked at: a launch is counted and answered even if its
        // request had reported an error.
        ++store_.reviewFlowsLaunched;
        return engine::finished(store_.reviewLaunchError);
    }

private:
    ScriptedAppStore& store_;
};

}  // namespace

std::unique_ptr<engine::AppUpdateClient> ScriptedAppStore::makeUpdateClient() {
    ++updateClientsMade;
    return std::make_unique<ScriptedUpdates>(*this);
}

std::unique_ptr<engine::ReviewClient> ScriptedAppStore::makeReviewClient() {
    ++reviewClientsMade;
    return std::make_unique<ScriptedReviews>(*this);
}

}  // namespace platform::headless
