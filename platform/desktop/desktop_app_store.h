#pragma once
// The app store of the desktop build: a desktop copy is not installed from a store, so no
// update is ever available; review requests are logged and otherwise accepted.

#include "engine/app_store.h"

namespace platform::desktop {

class DesktopAppStore final : public engine::AppStore {
public:
    std::unique_ptr<engine::AppUpdateClient> makeUpdateClient() override;
    std::unique_ptr<engine::ReviewClient> makeReviewClient() override;
};

}  // namespace platform::desktop
