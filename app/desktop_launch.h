#pragma once
// The desktop ways of running the game: in a window, and as pictures taken offscreen.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

struct EngineSetup {
    std::filesystem::path content;
    std::string settings;  // overriding settings file, or empty
    uint64_t seed = 0x5eed;
};

/// What a desktop launch adds to the game.
struct DesktopExtras {
    /// The debug tools: the overlay with the frame time and level buttons, the log console.
    bool debug = false;
    /// The reminder whose notification the player opened the game from.
    std::optional<int> openedFromNotification;
    /// The window closes after this much game time (its frames' time, pauses left out).
    std::optional<double> maxSeconds;
};

/// What `playInWindow` came to.
enum class WindowOutcome { Played, NoDisplay, Failed };

/// Plays the game in a window on `store`, keeping the other files (reminders, analytics) in
/// `dataFolder`, which is also the folder that resetting the progress clears; with none they
/// are kept nowhere. Where no display can show a window nothing is started and NoDisplay is
/// answered (with `why`).
WindowOutcome playInWindow(const EngineSetup& setup, engine::KeyValueStore& store,
                           const std::filesystem::path& dataFolder, std::string& why,
                           const DesktopExtras& extras = {});

struct ScreenshotRequest {
    std::filesystem::path file;
    std::optional<int> level;          // a run of this level...
    std::optional<std::string> scene;  // ...or this scene
    std::optional<std::string> skin;   // ...or this skin's preview, on a clear background
    int frames = 60;                   // the frame pictured
    int width = 720;
    int height = 1280;
    double maxSeconds = 600.0;
    bool debug = false;  // with the debug tools and their overlay
};

/// Renders the requested frame to a PNG with a fresh store. Returns the process exit code:
/// 0 written, 1 failed (a skin that is not there among others), 3 no OpenGL context (said on
/// stderr).
int takeScreenshot(const EngineSetup& setup, const ScreenshotRequest& request);

/// Parses "WxH" (each 16 to 8192); false for anything else.
bool parseSize(const std::string& text, int& width, int& height);
