#pragma once
// Keeps a canvas's "SafeArea" child inside the screen's safe area, less the room the ad
// banner takes at the top and the bottom, and tells listeners when the screen turns or
// changes its size.

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/ui/widgets.h"

#include <vector>

class AdManager;

class CanvasHelper : public engine::Component {
public:
    /// The live helpers, in order of creation; the first one watches the screen.
    static inline std::vector<CanvasHelper*> helpers;
    static inline engine::Event<> OnResolutionOrOrientationChanged;
    static inline bool screenChangeVarsInitialized = false;
    static inline bool lastOrientationPortrait = true;
    static inline engine::Vec2 lastResolution{0.f};
    static inline engine::Vec4 lastSafeArea{0.f};

    static constexpr float kBannerCheckSeconds = 2.f;

    /// The child named "SafeArea"; none leaves the canvas alone.
    engine::Ref<engine::ui::UIRect> safeAreaTransform;
    /// Pixels kept free at the top-right and the bottom-left corners of the safe area.
    engine::Vec2 pixMax{0.f};
    engine::Vec2 pixMin{0.f};
    engine::Ref<AdManager> manager;

    void SetPixelsAccordingToBanner(float top, float bottom);
    void ApplySafeArea();

    void onFrame() override;

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    engine::Routine FollowBanner();
};
