/*
 * Runs the store's update and review prompts as routines that wait for each answer. The update
 * check starts with the component, while a review starts on request. Both clients are members, so
 * they outlive the routine that made them.
 */
#include "services/app_update_call.h"

#include "engine/guard.h"

ENGINE_REGISTER_COMPONENT(AppUpdateCall, "AppUpdateCall");

void AppUpdateCall::onStart() {
    engine::guarded("Update check", [&] { startRoutine(CheckForUpdate()); });
}

void AppUpdateCall::RequestForReview() {
    engine::guarded("Review request", [&] { startRoutine(Review()); });
}

engine::Routine AppUpdateCall::CheckForUpdate() {
    appUpdateManager = engine::Engine::current().appStore().makeUpdateClient();
    auto info = appUpdateManager->requestUpdateInfo();
    co_await engine::waitFor(*info);
    const engine::AppUpdateInfo& answer = info->value();
    // A failed query and a store without an update end the same way, with no prompt and no log
    // line.
    if (!answer.succeeded || answer.availability != engine::UpdateAvailability::UpdateAvailable)
        co_return;
    engine::ImmediateUpdateOptions options;
    options.allowAssetPackDeletion = true;
    auto flow = appUpdateManager->startImmediateUpdate(answer, options);
    co_await engine::waitFor(*flow);
}

engine::Routine AppUpdateCall::Review() {
    if (!_reviewManager) _reviewManager = engine::Engine::current().appStore().makeReviewClient();
    auto request = _reviewManager->requestReviewFlow();
    co_await engine::waitFor(*request);
    // The launch needs the flow returned by the request, so a request that failed stops here.
    const engine::ReviewFlow& flow = request->value();
    if (flow.error != engine::StoreError::NoError) {
        engine::log::error("mymy requestFlowOperation {}", engine::enumName(flow.error));
        co_return;
    }
    auto launch = _reviewManager->launchReviewFlow(flow);
    co_await engine::waitFor(*launch);
    if (launch->value() != engine::StoreError::NoError)
        engine::log::error("mymy launchFlowOperation {}", engine::enumName(launch->value()));
}
