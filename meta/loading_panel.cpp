/*
 * Sizes and shows the strip over the banner's place, releases the overlay's static pointer and
 * turns the spinner. The strip's height is chosen in density-independent units, turned into pixels
 * and then into the parent's UI units.
 */
#include "meta/loading_panel.h"

#include "engine/ui/layout.h"

ENGINE_REGISTER_COMPONENT(LoadingPanel, "LoadingPanel");
ENGINE_REGISTER_COMPONENT(LoadingSpinner, "LoadingSpinner");

void LoadingPanel::visitFields(engine::FieldVisitor& v) {
    v.field("CanvasGroup", CanvasGroup);
    v.field("loadingObject", loadingObject);
    v.field("shieldObject", shieldObject);
    v.field("bannerShield", bannerShield);
}

void LoadingPanel::onDestroy() {
    // If another panel has set Instance since, its pointer must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

void LoadingPanel::ShowBannerShield() {
    engine::ui::UIRect* strip = bannerShield.get();
    if (!strip) return;
    const engine::Input& in = engine::input();
    float density = in.dpi() / 160.f;
    // The width is divided by the density next, so a screen that reports no dpi leaves the strip
    // as it is.
    if (density <= 0.f) return;
    float widthDp = in.screenSize().x / density;
    float heightDp = widthDp > 720.f ? 90.f : 50.f;
    // At 480 dpi the density is 3: 1080 pixels are 360 units wide, so the strip is 50 * 3 = 150
    // pixels high.
    float pixels = heightDp * density;
    // The strip's size is in UI units: pixels over the pixels per unit of its parent.
    engine::GameObject* parent = strip->gameObject().parent();
    auto frame = parent ? engine::ui::placementOf(*parent, in.screenSize()) : std::nullopt;
    float perUnit = frame && frame->scale.y > 0.f ? frame->scale.y : 1.f;
    strip->sizeDelta.y = pixels / perUnit;
    strip->gameObject().setActive(true);
}

void LoadingSpinner::onFrame() {
    engine::Transform& t = transform();
    engine::Vec3 angles = t.localEulerAngles();
    angles.z += degreesPerSecond * engine::time().unscaledDeltaTime();
    t.setLocalEulerAngles(angles);
}
