#include "platform/web/web_platform.h"

#include "engine/log.h"
#include "platform/desktop/gl_api.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kLongestFrame = 0.1f;  // a stall is not a jump across the level
// Phones go up to about 3.5; more pixels than three per CSS pixel cost time and show nothing.
constexpr double kMostPixelRatio = 3.0;

// The part of the canvas clear of notches and rounded corners, in CSS pixels from its top
// left: what the page's safe-area insets leave of the viewport, within the canvas.
EM_JS(void, web_safe_area, (double* out), {
    var canvas = document.getElementById('canvas');
    var probe = document.getElementById('safe-area');
    var box = canvas.getBoundingClientRect();
    var left = 0, top = 0, right = window.innerWidth, bottom = window.innerHeight;
    if (probe) {
        var style = getComputedStyle(probe);
        left += parseFloat(style.paddingLeft) || 0;
        top += parseFloat(style.paddingTop) || 0;
        right -= parseFloat(style.paddingRight) || 0;
        bottom -= parseFloat(style.paddingBottom) || 0;
    }
    var x0 = Math.max(left, box.left), y0 = Math.max(top, box.top);
    var x1 = Math.min(right, box.right), y1 = Math.min(bottom, box.bottom);
    HEAPF64[(out >> 3) + 0] = x0 - box.left;
    HEAPF64[(out >> 3) + 1] = y0 - box.top;
    HEAPF64[(out >> 3) + 2] = Math.max(0, x1 - x0);
    HEAPF64[(out >> 3) + 3] = Math.max(0, y1 - y0);
});

EM_JS(void, web_show_cursor, (int shown), {
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.style.cursor = shown ? "" : "none";
});

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebPlatform*>(self)->pageShown(!e->hidden);
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* self) {
    static_cast<WebPlatform*>(self)->contextLost();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* self) {
    static_cast<WebPlatform*>(self)->contextRestored();
    return EM_TRUE;
}

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::open(const std::filesystem::path& contentRoot,
                                               std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser has no WebGL2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebPlatform> p(new WebPlatform);
    p->input_ = std::make_unique<WebInput>(kCanvas);
    p->audio_ = std::make_unique<WebAudio>(contentRoot / "Sounds");
    p->http_ = std::make_unique<FetchHttpClient>();
    p->links_ = std::make_unique<BrowserLinks>();
    p->videoAds_ = std::make_unique<desktop::AdSimulator>();
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        p->paused_ = visibility.hidden;
    emscripten_set_visibilitychange_callback(p.get(), EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, p.get(), EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, p.get(), EM_TRUE, onContextRestored);
    p->refreshSizes();
    return p;
}

WebPlatform::~WebPlatform() {
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    renderer_.reset();
}

engine::Services WebPlatform::services(engine::KeyValueStore* store) {
    engine::Services s;
    s.input = input_.get();
    s.audio = audio_.get();
    s.store = store;
    s.http = http_.get();
    s.links = links_.get();
    s.engineAnalytics = &analytics_;
    s.servicesAnalytics = &analytics_;
    s.appAnalytics = &analytics_;
    s.videoAds = videoAds_.get();
    s.frameClock = [this] { return frameClock(); };
    s.present = [this] { present(); };
    return s;
}

bool WebPlatform::attach(engine::Engine& engine) {
    engine_ = &engine;
    http_->setConnectivityProbe(engine.app().setting("connectivityProbeUrl"));
    renderer_ = std::make_unique<desktop::Renderer>(engine.resources());
    if (!renderer_->valid()) {
        renderer_.reset();
        return false;
    }
    return true;
}

void WebPlatform::run(std::function<bool()> stepOnce) {
    stepOnce_ = std::move(stepOnce);
    // Every animation frame of the page (the display's rate); returns at once.
    emscripten_set_main_loop_arg([](void* self) { static_cast<WebPlatform*>(self)->frame(); },
                                 this, 0, EM_FALSE);
}

void WebPlatform::refreshSizes() {
    double width = 0.0, height = 0.0;
    if (emscripten_get_element_css_size(kCanvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
        width < 1.0 || height < 1.0)
        return;
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelRatio);
    engine::Vec2 css{float(width), float(height)};
    engine::Vec2 pixels{float(std::max(1L, std::lround(width * ratio))),
                        float(std::max(1L, std::lround(height * ratio)))};
    if (css == css_ && pixels == drawable_) return;
    css_ = css;
    if (pixels != drawable_) {
        emscripten_set_canvas_element_size(kCanvas, int(pixels.x), int(pixels.y));
        drawable_ = pixels;
    }
    double safe[4];
    web_safe_area(safe);
    engine::Vec2 scale = drawable_ / css_;
    // The engine counts from the bottom left.
    engine::Vec4 area{float(safe[0]) * scale.x,
                      float(height - safe[1] - safe[3]) * scale.y,
                      float(safe[2]) * scale.x, float(safe[3]) * scale.y};
    // A density of one per CSS pixel at 160 dots an inch, as phones count.
    input_->setSizes(css_, drawable_, float(160.0 * ratio), area);
}

void WebPlatform::frame() {
    if (!engine_) return;
    if (engine_->hasQuit()) {
        emscripten_cancel_main_loop();
        engine_->quit();
        return;
    }
    if (paused_) return;
    if (rebuildRenderer_) {
        rebuildRenderer_ = false;
        renderer_.reset();
        if (!attach(*engine_)) engine::log::error("The game cannot be drawn again after the graphics were lost");
    }
    // A screen faster than the target rate skips the animation frames in between (a little
    // early counts as on time: the page's frames come with some jitter).
    double now = emscripten_get_now();
    int target = engine_->time().targetFrameRate();
    double budget = target > 0 ? 1000.0 / target : 0.0;
    if (lastStep_ > 0.0 && now < nextStep_ - 2.0) return;
    frameSeconds_ = lastStep_ > 0.0 ? float((now - lastStep_) / 1000.0)
                    : target > 0    ? 1.f / float(target)
                                    : engine::Time::kHeadlessFrame;
    nextStep_ = lastStep_ > 0.0 ? std::max(nextStep_ + budget, now) : now + budget;
    lastStep_ = now;
    refreshSizes();
    holdKeysUnderAds();
    if (!stepOnce_) {
        engine_->step();
    } else if (!stepOnce_()) {
        emscripten_cancel_main_loop();
        return;
    }
    status_.drawn(engine_->world());
}

float WebPlatform::frameClock() {
    return std::min(frameSeconds_, kLongestFrame);
}

void WebPlatform::present() {
    if (!renderer_ || !engine_ || contextLost_) return;
    if (bool shown = engine_->input().cursorVisible(); shown != cursorShown_) {
        cursorShown_ = shown;
        web_show_cursor(shown);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->draw(*engine_, drawable_);
}

void WebPlatform::pageShown(bool shown) {
    setPaused(!shown);
}

void WebPlatform::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) input_->releaseAll();
    if (engine_ && !engine_->hasQuit()) {
        engine_->pause(paused);
        // One more frame, so that what the notice opens (a run's pause overlay) is on the
        // page while the game waits: the page's frames stop while it is hidden.
        if (paused && !contextLost_ && renderer_) {
            engine_->step();
            status_.drawn(engine_->world());
        }
    }
    // The time spent away is not a frame.
    lastStep_ = 0.0;
}

void WebPlatform::holdKeysUnderAds() {
    // A video covers the game: what is held when it comes up is let go, and keys pressed
    // during it do not steer or start a run behind it.
    const bool adUp = videoAds_->overlay() != nullptr;
    if (adUp && !adWasUp_) input_->releaseAll();
    adWasUp_ = adUp;
    input_->holdKeys(adUp);
}

void WebPlatform::contextLost() {
    contextLost_ = true;
}

void WebPlatform::contextRestored() {
    contextLost_ = false;
    rebuildRenderer_ = true;
}

}  // namespace platform::web
