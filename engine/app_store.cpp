/*
 * Provides the store used when there is no real one. Its clients answer each request with an
 * already finished result, so waiting routines need no special case for a missing store.
 */
#include "engine/app_store.h"

namespace engine {

namespace {

class NoUpdates final : public AppUpdateClient {
public:
    std::shared_ptr<Pending<AppUpdateInfo>> requestUpdateInfo() override {
        // The query itself succeeds, which lets callers tell "no update" from a store that could
        // not answer.
        return finished(AppUpdateInfo{true, UpdateAvailability::UpdateNotAvailable});
    }
    std::shared_ptr<Pending<StoreError>> startImmediateUpdate(const AppUpdateInfo&,
                                                              ImmediateUpdateOptions) override {
        // No update is offered above, so there is none to start.
        return finished(StoreError::InvalidRequest);
    }
};

class SilentReviews final : public ReviewClient {
public:
    std::shared_ptr<Pending<ReviewFlow>> requestReviewFlow() override {
        return finished(ReviewFlow{});
    }
    std::shared_ptr<Pending<StoreError>> launchReviewFlow(const ReviewFlow&) override {
        return finished(StoreError::NoError);
    }
};

class NoAppStore final : public AppStore {
public:
    std::unique_ptr<AppUpdateClient> makeUpdateClient() override {
        return std::make_unique<NoUpdates>();
    }
    std::unique_ptr<ReviewClient> makeReviewClient() override {
        return std::make_unique<SilentReviews>();
    }
};

}  // namespace

AppStore& noAppStore() {
    // Built on the first call and shared by all callers, who must not delete it; the clients it
    // makes belong to the caller.
    static NoAppStore store;
    return store;
}

}  // namespace engine
