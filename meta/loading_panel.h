#pragma once
// The loading overlay over scene changes, made by the scene master from the resource
// "LoadingPanel" and kept across scene loads: a loading indicator, an input shield shown
// instead of it on request, and a strip that covers a banner advertisement's place.

#include "engine/engine.h"
#include "engine/ui/widgets.h"

class LoadingPanel : public engine::Component {
public:
    /// The live overlay.
    static inline LoadingPanel* Instance = nullptr;

    engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
    engine::Ref<engine::GameObject> loadingObject;
    engine::Ref<engine::GameObject> shieldObject;
    engine::Ref<engine::ui::UIRect> bannerShield;

    /// Sizes the strip for the screen (50 density-independent units high, 90 on screens
    /// wider than 720 of them) and shows it.
    void ShowBannerShield();

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onCreate() override { Instance = this; }
    void onDestroy() override;
};

/// Turns the loading indicator's arc, on real time so that it also turns while the game is
/// frozen.
class LoadingSpinner : public engine::Component {
public:
    float degreesPerSecond = -360.f;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("degreesPerSecond", degreesPerSecond);
    }
    void onFrame() override;
};
