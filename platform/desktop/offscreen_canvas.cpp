/*
 * Renders the engine's frames through a hidden window's context into pictures of whatever size is
 * asked. Opening builds the window, then the renderer, and only then marks the engine's frames as
 * drawn; closing puts the earlier setting back and takes things down in reverse.
 */
#include "platform/desktop/offscreen_canvas.h"

#include "platform/desktop/gl_window.h"
#include "platform/desktop/imgui_overlay.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/sdl_video.h"

#include <epoxy/gl.h>

namespace platform::desktop {

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::open(engine::Engine& engine, std::string& why) {
    if (!openOffscreenVideo(why)) return nullptr;
    std::unique_ptr<OffscreenCanvas> c(new OffscreenCanvas);
    c->engine_ = &engine;
    WindowOptions options;
    // The size hardly matters, since pictures go to the capture target, but zeros would select the
    // phone-shaped default.
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    c->window_ = GlWindow::open(options, why);
    if (!c->window_) return nullptr;
    c->renderer_ = std::make_unique<Renderer>(engine.resources());
    if (!c->renderer_->valid()) {
        why = "the renderer's shaders or font could not be made";
        // With no renderer the destructor leaves the engine's setting alone, which is not saved
        // yet at this point.
        c->renderer_.reset();
        c->window_.reset();
        return nullptr;
    }
    c->wasDrawn_ = engine.framesDrawn();
    engine.setFramesDrawn(true);
    return c;
}

// The engine may be gone or replaced by now, so the stored pointer is compared before it is used.
OffscreenCanvas::~OffscreenCanvas() {
    if (renderer_ && engine::Engine::exists() && &engine::Engine::current() == engine_)
        engine_->setFramesDrawn(wasDrawn_);
    // Their GL objects go while the context is still there.
    if (renderer_) renderer_->setOverlay(nullptr);
    overlay_.reset();
    renderer_.reset();
    window_.reset();
}

bool OffscreenCanvas::showOverlay(std::string& why) {
    if (!overlay_) overlay_ = ImguiOverlay::open(window_->sdl(), why);
    // After a failure this passes null, and the next call tries again.
    renderer_->setOverlay(overlay_.get());
    return overlay_ != nullptr;
}

void OffscreenCanvas::draw(engine::Vec2 size) {
    // Drawn into the capture target and thrown away.
    renderer_->capture(*engine_, size, {});
}

void OffscreenCanvas::follow() {
    renderer_->follow(*engine_);
}

bool OffscreenCanvas::capture(engine::Vec2 size, const std::filesystem::path& file,
                              bool keepClear) {
    return renderer_->capture(*engine_, size, file, keepClear);
}

}  // namespace platform::desktop
