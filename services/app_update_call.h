#pragma once
// The app store's prompts: an immediate update when the store has a newer version (looked
// for once, when the component starts) and the in-app review prompt on request. Store
// errors end in the log and never reach the player.

#include "engine/engine.h"

#include <memory>

class AppUpdateCall : public engine::Component {
public:
    /// The store's update service client, made by the update check.
    std::unique_ptr<engine::AppUpdateClient> appUpdateManager;
    /// The store's review service client, made at the first review request and kept.
    std::unique_ptr<engine::ReviewClient> _reviewManager;

    /// Asks the store for its review prompt.
    void RequestForReview();

protected:
    void onStart() override;

private:
    engine::Routine CheckForUpdate();
    engine::Routine Review();
};
