#pragma once
// The desktop backend: a window with the renderer, SDL input, SDL2_mixer audio, the file
// analytics, HTTP through libcurl, the ad simulator as the video ad SDK and the app-store
// stand-in, and the loop that steps the engine once per displayed frame at the boot object's
// target frame rate. Losing focus or being minimised pauses the engine (the profile saves on
// that notice) until the window comes back; closing the window quits cleanly. While an ad
// card is up the keyboard and the gamepad do not reach the game under it.

#include "engine/engine.h"
#include "platform/desktop/ad_simulator.h"
#include "platform/desktop/curl_http_client.h"
#include "platform/desktop/desktop_app_store.h"
#include "platform/desktop/file_analytics.h"
#include "platform/desktop/gl_window.h"
#include "platform/desktop/imgui_overlay.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_input.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::desktop {

class DesktopPlatform {
public:
    struct Options {
        WindowOptions window;
        std::filesystem::path contentRoot;
        std::filesystem::path dataFolder;  // analytics file; none: events are kept nowhere
        /// Draws the debug overlay (and lets it take the pointer over its buttons).
        bool debugOverlay = false;
        AdSimulator::Options ads;
    };
    /// Opens the window (SDL video must be initialised); null with `error` when it cannot.
    static std::unique_ptr<DesktopPlatform> open(const Options& options, std::string& error);
    ~DesktopPlatform();

    /// Services for an engine, with the player's store.
    engine::Services services(engine::KeyValueStore* store);
    /// Makes the renderer for the engine (its resources); false when the GPU cannot draw.
    bool attach(engine::Engine& engine);
    /// Steps the engine until it quits or the window closes.
    void run(engine::Engine& engine);

    /// Handles the waiting events (input, focus, size, fullscreen key); false when the window
    /// was closed.
    bool pumpEvents(engine::Engine& engine);
    /// Whether the game is held because the window is away.
    bool paused() const { return paused_; }

    SdlAudio& audio() { return *audio_; }
    GlWindow& window() { return *window_; }
    AdSimulator& videoAds() { return *videoAds_; }

private:
    DesktopPlatform() = default;
    void setPaused(engine::Engine& engine, bool paused);
    float frameClock();
    void present();
    void refreshSizes();
    void showCursor(bool shown);

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<FileAnalytics> analytics_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<AdSimulator> videoAds_;
    DesktopAppStore appStore_;
    bool adWasUp_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ImguiOverlay> overlay_;
    bool wantOverlay_ = false;
    bool cursorShown_ = true;
    engine::Engine* engine_ = nullptr;
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
    uint64_t lastFrame_ = 0;
};

}  // namespace platform::desktop
