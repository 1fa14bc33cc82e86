#pragma once
// Opens and closes the game's screens: additive screens over the run ("Home", "Result") and
// single-mode screens that replace everything, and shows the loading overlay across scene
// changes.

#include "base/singleton.h"
#include "meta/loading_panel.h"

#include <string>

enum class SceneID : int32_t {
    Main,
    Gameplay,
    Home,
    Result,
    RewardSkin,
    ChestRoom,
    Settings,
    Shop
};
ENGINE_ENUM_NAMES(SceneID, "Main", "Gameplay", "Home", "Result", "RewardSkin", "ChestRoom",
                  "Settings", "Shop")

/// Marks a screen's root controller.
class Scene : public engine::Component {};

class SceneMaster : public Singleton<SceneMaster> {
public:
    /// The overlay, made from the resource "LoadingPanel" when the scene master is made.
    engine::Ref<LoadingPanel> loadingPanel;
    /// Seconds left before the overlay's indicator and shield are hidden.
    float showLoadingTime = 0.f;

    /// Loads the identifier's scene asynchronously on top of the loaded ones.
    void OpenScene(SceneID scene);
    /// Loads the named scene in single mode; active from the next frame.
    void OpenScene(const std::string& SceneName);
    /// Starts unloading every loaded scene of that name.
    void CloseScene(SceneID scene);
    /// Drops an open of the identifier's scene that has not been carried out yet.
    void CancelOpen(SceneID scene);
    /// Loads the identifier's scene asynchronously in single mode.
    void ReloadScene(SceneID scene);

    /// Shows the overlay with its indicator, or with the input shield instead, for `time`
    /// seconds of fixed steps; the overlay stays up, empty, after that.
    void ShowLoading(float time, bool useShield);
    /// Fades the overlay out over 0.2 s, then deactivates it.
    void HideLoading();
    void ShowBannerShield();

    void onFixedStep() override;

protected:
    void onCreate() override;
};
