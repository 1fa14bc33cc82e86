/*
 * Fits the "SafeArea" child to the screen by setting its anchors, and reports screen changes. Each
 * helper polls the banner size every two seconds and reapplies its own area. The first helper in
 * the shared list also compares the screen with the static last values each frame, so a change is
 * reported once however many canvases exist.
 */
#include "services/canvas_helper.h"

#include "services/ads.h"
#include "services/utils.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(CanvasHelper, "CanvasHelper");

namespace {

bool portrait(engine::Vec2 screen) {
    return screen.y >= screen.x;
}

// The screen-watching statics belong to one life of the app.
void attachToEngine() {
    static engine::Engine* attached = nullptr;
    engine::Engine* e = &engine::Engine::current();
    // One teardown hook per engine. The hook also clears this pointer, so a later engine at the
    // same address is attached afresh.
    if (attached == e) return;
    attached = e;
    e->addTeardownHook([] {
        CanvasHelper::helpers.clear();
        CanvasHelper::screenChangeVarsInitialized = false;
        attached = nullptr;
    });
}

}  // namespace

void CanvasHelper::onCreate() {
    attachToEngine();
    helpers.push_back(this);
    if (engine::Transform* child = transform().find("SafeArea"))
        safeAreaTransform = child->gameObject().getComponent<engine::ui::UIRect>();
    // The first helper records the current screen, so its first frame does not take the initial
    // state for a change.
    if (!screenChangeVarsInitialized) {
        const engine::Input& in = engine::input();
        lastOrientationPortrait = portrait(in.screenSize());
        lastResolution = in.screenSize();
        lastSafeArea = in.safeArea();
        screenChangeVarsInitialized = true;
    }
}

void CanvasHelper::onStart() {
    startRoutine(FollowBanner());
}

void CanvasHelper::onDestroy() {
    // The list holds plain pointers, so a destroyed helper must leave it; the next in line then
    // watches the screen.
    std::erase(helpers, this);
}

engine::Routine CanvasHelper::FollowBanner() {
    co_await engine::nextFrame();
    manager = AdManager::Instance;
    for (;;) {
        if (AdManager* ads = manager.get()) {
            engine::Vec2 banner = ads->GetBannerPixels();
            pixMax.y = banner.x;
            pixMin.y = banner.y;
        }
        ApplySafeArea();
        co_await engine::waitSeconds(kBannerCheckSeconds);
    }
}

void CanvasHelper::SetPixelsAccordingToBanner(float top, float bottom) {
    pixMax = {0.f, top};
    pixMin = {0.f, bottom};
    ApplySafeArea();
}

void CanvasHelper::ApplySafeArea() {
    engine::ui::UIRect* area = safeAreaTransform.get();
    if (!area) return;
    const engine::Input& in = engine::input();
    engine::Vec4 s = in.safeArea();
    engine::Vec2 canvas = in.screenSize();
    if (canvas.x <= 0.f || canvas.y <= 0.f) return;
    // Anchors are fractions of the screen. With a height of 2000, a safe area from y = 100 that is
    // 1800 high and a bottom banner of 100, they run from (100 + 100) / 2000 = 0.1 to 1900 / 2000
    // = 0.95.
    area->anchorMin = {(s.x + pixMin.x) / canvas.x, (s.y + pixMin.y) / canvas.y};
    area->anchorMax = {(s.x + s.z - pixMax.x) / canvas.x, (s.y + s.w - pixMax.y) / canvas.y};
}

void CanvasHelper::onFrame() {
    if (helpers.empty() || helpers.front() != this) return;
    const engine::Input& in = engine::input();
    engine::Vec2 resolution = in.screenSize();
    bool isPortrait = portrait(resolution);
    if (kestrum::Utils::MobilePlatform && isPortrait != lastOrientationPortrait) {
        lastOrientationPortrait = isPortrait;
        // Stored here too, so the size check below does not raise the event a second time for the
        // same turn.
        lastResolution = resolution;
        OnResolutionOrOrientationChanged.raise();
    }
    engine::Vec4 safeArea = in.safeArea();
    if (safeArea != lastSafeArea) {
        lastSafeArea = safeArea;
        auto all = helpers;
        for (CanvasHelper* h : all) h->ApplySafeArea();
    }
    if (resolution != lastResolution) {
        lastResolution = resolution;
        OnResolutionOrOrientationChanged.raise();
    }
}
