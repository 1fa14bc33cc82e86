#pragma once
// Opens and closes the game's screens: additive screens over the run ("Home", "Result") and
// single-mode screens that replace everything.

#include "core/singleton.h"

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
    /// Loads the identifier's scene asynchronously on top of the loaded ones.
    void OpenScene(SceneID scene);
    /// Loads the named scene in single mode; active from the next frame.
    void OpenScene(const std::string& SceneName);
    /// Starts unloading every loaded scene of that name.
    void CloseScene(SceneID scene);
    /// Loads the identifier's scene asynchronously in single mode.
    void ReloadScene(SceneID scene);
};
