/*
 * Supplies store clients that answer on the spot, without talking to any store. Each answer is an
 * already finished Pending, so game code written for a real store runs its usual path here.
 */
#include "platform/desktop/desktop_app_store.h"

#include "engine/log.h"

namespace platform::desktop {

namespace {

class NoUpdates final : public engine::AppUpdateClient {
public:
    std::shared_ptr<engine::Pending<engine::AppUpdateInfo>> requestUpdateInfo() override {
        return engine::finished(
            engine::AppUpdateInfo{true, engine::UpdateAvailability::UpdateNotAvailable});
    }
    std::shared_ptr<engine::Pending<engine::StoreError>> startImmediateUpdate(
        const engine::AppUpdateInfo&, engine::ImmediateUpdateOptions) override {
        // No update is ever offered, so a request to start one is refused as invalid.
        return engine::finished(engine::StoreError::InvalidRequest);
    }
};

class LoggedReviews final : public engine::ReviewClient {
public:
    std::shared_ptr<engine::Pending<engine::ReviewFlow>> requestReviewFlow() override {
        engine::log::info("Store review: a review flow was requested");
        // The counter goes up before use, so the first flow of a client gets 1 and the next 2; the
        // launch log prints the token to match the two lines. Each new client starts counting
        // again.
        return engine::finished(engine::ReviewFlow{engine::StoreError::NoError, ++flows_});
    }
    std::shared_ptr<engine::Pending<engine::StoreError>> launchReviewFlow(
        const engine::ReviewFlow& flow) override {
        engine::log::info("Store review: review flow {} launched (no prompt on the desktop)",
                          flow.token);
        return engine::finished(engine::StoreError::NoError);
    }

private:
    int flows_ = 0;
};

}  // namespace

std::unique_ptr<engine::AppUpdateClient> DesktopAppStore::makeUpdateClient() {
    return std::make_unique<NoUpdates>();
}

std::unique_ptr<engine::ReviewClient> DesktopAppStore::makeReviewClient() {
    return std::make_unique<LoggedReviews>();
}

}  // namespace platform::desktop
