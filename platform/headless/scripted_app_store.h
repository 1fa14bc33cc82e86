#pragma once
// The app store of headless runs: answers at once what a test scripts (by default: no
// update, and review flows that succeed) and records every request.

#include "engine/app_store.h"

namespace platform::headless {

class ScriptedAppStore final : public engine::AppStore {
public:
    std::unique_ptr<engine::AppUpdateClient> makeUpdateClient() override;
    std::unique_ptr<engine::ReviewClient> makeReviewClient() override;

    // Script.
    engine::AppUpdateInfo updateAnswer{true, engine::UpdateAvailability::UpdateNotAvailable};
    engine::StoreError reviewRequestError = engine::StoreError::NoError;
    engine::StoreError reviewLaunchError = engine::StoreError::NoError;

    // Record.
    int updateClientsMade = 0;
    int updateInfoRequests = 0;
    int immediateUpdatesStarted = 0;
    bool lastUpdateAllowedAssetPackDeletion = false;
    int reviewClientsMade = 0;
    int reviewFlowsRequested = 0;
    int reviewFlowsLaunched = 0;
};

}  // namespace platform::headless
