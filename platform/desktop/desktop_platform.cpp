#include "platform/desktop/desktop_platform.h"

#include "engine/log.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform::desktop {

namespace {
constexpr float kLongestFrame = 0.1f;  // a stall is not a jump across the level

/// A press of a key (other than the window's own F11), a gamepad button or a stick move:
/// what would steer, jump or start a run.
bool gamePress(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            return e.key.keysym.sym != SDLK_F11;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}
}  // namespace

std::unique_ptr<DesktopPlatform> DesktopPlatform::open(const Options& options, std::string& error) {
    std::unique_ptr<DesktopPlatform> p(new DesktopPlatform);
    p->window_ = GlWindow::open(options.window, error);
    if (!p->window_) return nullptr;
    p->input_ = std::make_unique<SdlInput>();
    p->audio_ = std::make_unique<SdlAudio>(options.contentRoot / "Sounds");
    p->analytics_ = std::make_unique<FileAnalytics>(options.dataFolder.empty()
                                                        ? std::filesystem::path()
                                                        : options.dataFolder / "analytics.jsonl");
    p->http_ = std::make_unique<CurlHttpClient>();
    p->videoAds_ = std::make_unique<AdSimulator>(options.ads);
    p->wantOverlay_ = options.debugOverlay;
    p->refreshSizes();
    return p;
}

DesktopPlatform::~DesktopPlatform() {
    overlay_.reset();
    renderer_.reset();
    showCursor(true);
}

engine::Services DesktopPlatform::services(engine::KeyValueStore* store) {
    engine::Services s;
    s.input = input_.get();
    s.audio = audio_.get();
    s.store = store;
    s.engineAnalytics = analytics_.get();
    s.servicesAnalytics = analytics_.get();
    s.appAnalytics = analytics_.get();
    s.http = http_.get();
    s.videoAds = videoAds_.get();
    s.appStore = &appStore_;
    s.frameClock = [this] { return frameClock(); };
    s.present = [this] { present(); };
    return s;
}

bool DesktopPlatform::attach(engine::Engine& engine) {
    engine_ = &engine;
    renderer_ = std::make_unique<Renderer>(engine.resources());
    if (!renderer_->valid()) {
        renderer_.reset();
        return false;
    }
    if (wantOverlay_) {
        std::string why;
        overlay_ = ImguiOverlay::open(window_->sdl(), why);
        if (overlay_)
            renderer_->setOverlay(overlay_.get());
        else
            engine::log::warn("No debug overlay: {}", why);
    }
    return true;
}

void DesktopPlatform::showCursor(bool shown) {
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void DesktopPlatform::refreshSizes() {
    // Stays at 96 when the display is unknown or reports no usable DPI.
    float dpi = 96.f;
    float ddpi = 0.f;
    int display = SDL_GetWindowDisplayIndex(window_->sdl());
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.f)
        dpi = ddpi;
    input_->setSizes(window_->windowSize(), window_->drawableSize(), dpi);
}

// Waits out the rest of the frame's time, then returns the seconds since the last call. At a
// target of 60 the budget is about 16.7 ms; with 4 ms spent it sleeps 11 ms and spins through the
// rest, since a sleep may overrun.
float DesktopPlatform::frameClock() {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    int target = engine_ ? engine_->time().targetFrameRate() : -1;
    // Zero means there is no earlier frame to measure from, at the start or after a pause, so a
    // nominal frame length is returned.
    if (lastFrame_ == 0) {
        lastFrame_ = SDL_GetPerformanceCounter();
        return target > 0 ? 1.f / float(target) : engine::Time::kHeadlessFrame;
    }
    // Vsync usually holds the pace; the cap keeps it on fast screens and without vsync.
    if (target > 0) {
        double budget = 1.0 / target;
        for (;;) {
            double spent = double(SDL_GetPerformanceCounter() - lastFrame_) / double(frequency);
            if (spent >= budget - 0.0005) break;
            // With more than 2 ms left the cast gives at least 2, so subtracting one cannot wrap
            // the unsigned value round to a huge delay.
            if (budget - spent > 0.002) SDL_Delay(Uint32((budget - spent) * 1000.0) - 1);
        }
    }
    uint64_t now = SDL_GetPerformanceCounter();
    float seconds = float(double(now - lastFrame_) / double(frequency));
    lastFrame_ = now;
    // After a stall of 3 seconds the game moves on by 0.1.
    return std::min(seconds, kLongestFrame);
}

void DesktopPlatform::present() {
    if (!renderer_ || !engine_) return;
    showCursor(engine_->input().cursorVisible());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->draw(*engine_, window_->drawableSize());
    window_->swap();
}

void DesktopPlatform::setPaused(engine::Engine& engine, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) input_->releaseAll();
    engine.pause(paused);
    // One more frame, so that what the notice opens (a run's pause overlay) is on the
    // screen while the game waits.
    if (paused && !minimised_) engine.step();
    // The time spent away is not a frame.
    lastFrame_ = 0;
}

bool DesktopPlatform::pumpEvents(engine::Engine& engine) {
    // A video covers the game: what is held when it comes up is let go, and keys and
    // buttons pressed during it do not steer or start a run behind it.
    const bool adUp = videoAds_->overlay() != nullptr;
    if (adUp && !adWasUp_) input_->releaseAll();
    adWasUp_ = adUp;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (adUp && gamePress(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        refreshSizes();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    window_->toggleFullscreen();
                    refreshSizes();
                    break;
                }
                input_->handle(e);
                break;
            default:
                // A press on the debug overlay's buttons is not the game's.
                if (overlay_ && overlay_->handle(e)) break;
                input_->handle(e);
                break;
        }
    }
    setPaused(engine, !focused_ || minimised_);
    return true;
}

void DesktopPlatform::run(engine::Engine& engine) {
    while (!engine.hasQuit()) {
        if (!pumpEvents(engine)) break;
        if (paused_) {
            // Keep the picture up (the window may be uncovered) without moving the game.
            if (!minimised_) present();
            // With a null event SDL leaves the event in the queue, so the next pumpEvents() still
            // sees it. The 100 ms limit keeps the loop from spinning and redraws a visible window
            // about ten times a second.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        engine.step();
    }
    engine.quit();
}

}  // namespace platform::desktop
