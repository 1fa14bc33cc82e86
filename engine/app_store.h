#pragma once
// The app store's in-app services: the update service (is a newer version available; run
// the blocking, full-screen update flow) and the review service (ask for a review flow,
// then launch it; whether a prompt is really shown is the store's decision). Each client is
// made by the store and answers asynchronously; routines wait for the answers across frames.

#include "engine/fields.h"
#include "engine/pending.h"

#include <memory>

namespace engine {

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, UpdateInProgress };
ENGINE_ENUM_NAMES(UpdateAvailability, "Unknown", "UpdateNotAvailable", "UpdateAvailable",
                  "UpdateInProgress")

/// Why a store request failed.
enum class StoreError { NoError, StoreUnavailable, InvalidRequest, NetworkError, InternalError };
ENGINE_ENUM_NAMES(StoreError, "NoError", "StoreUnavailable", "InvalidRequest", "NetworkError",
                  "InternalError")

struct AppUpdateInfo {
    /// Whether the store could answer at all.
    bool succeeded = false;
    UpdateAvailability availability = UpdateAvailability::Unknown;
};

struct ImmediateUpdateOptions {
    bool allowAssetPackDeletion = false;
};

/// The answer to a review-flow request; launching needs it.
struct ReviewFlow {
    StoreError error = StoreError::NoError;
    /// The store's own token for the flow.
    int token = 0;
};

class AppUpdateClient {
public:
    virtual ~AppUpdateClient() = default;
    virtual std::shared_ptr<Pending<AppUpdateInfo>> requestUpdateInfo() = 0;
    /// Starts the immediate update flow; the answer comes when the flow is over.
    virtual std::shared_ptr<Pending<StoreError>> startImmediateUpdate(
        const AppUpdateInfo& info, ImmediateUpdateOptions options) = 0;
};

class ReviewClient {
public:
    virtual ~ReviewClient() = default;
    virtual std::shared_ptr<Pending<ReviewFlow>> requestReviewFlow() = 0;
    virtual std::shared_ptr<Pending<StoreError>> launchReviewFlow(const ReviewFlow& flow) = 0;
};

class AppStore {
public:
    virtual ~AppStore() = default;
    virtual std::unique_ptr<AppUpdateClient> makeUpdateClient() = 0;
    virtual std::unique_ptr<ReviewClient> makeReviewClient() = 0;
};

/// The store of a build that is not installed from a store: no update, reviews accepted
/// and never shown.
AppStore& noAppStore();

}  // namespace engine
