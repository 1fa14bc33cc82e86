#pragma once
// The browser backend: a WebGL2 canvas drawn by the desktop's renderer, touch, mouse and keys,
// Web Audio, the IndexedDB store, fetch and new-tab links, analytics in the console, the
// desktop's ad simulator as the video ad SDK, and the loop that steps the engine on the
// page's animation frames at the boot object's target frame rate. The canvas keeps its CSS
// size (the page lays it out: the whole screen held upright, a 9:16 column on a wide one) at
// the device's pixel ratio, through resizes and turns of the phone. A hidden page pauses the
// engine (the profile saves on that notice, a run opens its pause overlay) until it is shown
// again; a run then waits behind its overlay for the player. While an ad card is up the
// keys do not reach the game under it.

#include "engine/engine.h"
#include "platform/desktop/ad_simulator.h"
#include "platform/desktop/renderer.h"
#include "platform/web/browser_links.h"
#include "platform/web/console_analytics.h"
#include "platform/web/fetch_http_client.h"
#include "platform/web/page_status.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_input.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform::web {

class WebPlatform {
public:
    /// Makes the WebGL2 context on the page's canvas; null with `error` when there is none.
    static std::unique_ptr<WebPlatform> open(const std::filesystem::path& contentRoot,
                                             std::string& error);
    ~WebPlatform();

    /// Services for an engine, with the player's store.
    engine::Services services(engine::KeyValueStore* store);
    /// Makes the renderer for the engine (its resources) and points the connectivity probe
    /// at the browser's online state; false when WebGL cannot draw it.
    bool attach(engine::Engine& engine);
    /// Steps the engine on every animation frame from now on, until it quits; returns at once.
    /// `stepOnce`, when given, makes each step instead (a run session), and ends the loop by
    /// answering false.
    void run(std::function<bool()> stepOnce = {});

    // From the page's events.
    void pageShown(bool shown);
    void contextLost();
    void contextRestored();

private:
    WebPlatform() = default;
    void frame();
    void refreshSizes();
    void setPaused(bool paused);
    void holdKeysUnderAds();
    float frameClock();
    void present();

    std::unique_ptr<WebInput> input_;
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<FetchHttpClient> http_;
    std::unique_ptr<BrowserLinks> links_;
    ConsoleAnalytics analytics_;
    std::unique_ptr<desktop::AdSimulator> videoAds_;
    bool adWasUp_ = false;
    std::unique_ptr<desktop::Renderer> renderer_;
    PageStatus status_;
    std::function<bool()> stepOnce_;
    engine::Engine* engine_ = nullptr;
    engine::Vec2 drawable_{0.f};
    engine::Vec2 css_{0.f};
    bool paused_ = false;
    bool cursorShown_ = true;
    bool contextLost_ = false;
    bool rebuildRenderer_ = false;
    double lastStep_ = 0.0;  // milliseconds of the page's clock; 0 before the first step
    double nextStep_ = 0.0;
    float frameSeconds_ = 0.f;
};

}  // namespace platform::web
