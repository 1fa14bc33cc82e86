/*
 * Composes a frame from the world or a covering screen, then the screens, the toast and the debug
 * overlay, into whichever framebuffer is bound. capture reuses the same drawing by binding an
 * offscreen target first, then reads the pixels back and writes them as a PNG. The constructor
 * makes the textures, fonts and quad batch before the drawers that work with them. capture does
 * not itself bind the window's framebuffer again after a success, so a caller that goes on to draw
 * to the window has to.
 */
#include "platform/desktop/renderer.h"

#include "engine/log.h"
#include "platform/desktop/font.h"
#include "platform/desktop/imgui_overlay.h"
#include "platform/desktop/quad_batch.h"
#include "platform/desktop/texture_cache.h"
#include "platform/desktop/toast_drawing.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/world_renderer.h"

#include <stb/stb_image_write.h>

#if defined(RUNNER_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

#include <vector>

namespace platform::desktop {

namespace {

std::filesystem::path fontFile(const char* name) {
    return std::filesystem::path(RUNNER_FONT_DIR) / name;
}

}  // namespace

// An offscreen colour and depth target, kept while pictures of one size are taken.
struct OffscreenTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width, height;
    // Leaves the new framebuffer bound, and the attachments go to that binding.
    OffscreenTarget(int w, int h) : width(w), height(h) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // Binds framebuffer 0, so dropping a target also sends later drawing back to the default
    // framebuffer.
    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &depth);
        glDeleteRenderbuffers(1, &color);
        glDeleteFramebuffers(1, &fbo);
    }
    // Asks about the framebuffer that is bound now, not about fbo, so the caller has to bind fbo
    // first.
    bool complete() const {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

Renderer::Renderer(engine::Resources& resources)
    : textures_(std::make_unique<TextureCache>(resources)),
      font_(std::make_unique<Font>()),
      boldFont_(std::make_unique<Font>()),
      batch_(std::make_unique<QuadBatch>()) {
    // The result of loading is not looked at here; valid() reports a font that failed to load.
    font_->load(fontFile("DejaVuSans.ttf"));
    boldFont_->load(fontFile("DejaVuSans-Bold.ttf"));
    // The drawers are handed objects that this class owns through pointers. They are declared
    // after those objects in the header and so are destroyed before them.
    world_ = std::make_unique<WorldRenderer>(*batch_, *boldFont_, *textures_);
    ui_ = std::make_unique<UiRenderer>(*batch_, Fonts{*font_, *boldFont_}, *textures_);
    toast_ = std::make_unique<ToastDrawing>(*font_);
}

// Defined here because the header just forward-declares the member types, and unique_ptr needs the
// full types to delete them.
Renderer::~Renderer() = default;

bool Renderer::valid() const {
    return batch_->valid() && world_->valid() && font_->loaded() && boldFont_->loaded();
}

void Renderer::draw(engine::Engine& engine, engine::Vec2 size) {
#if defined(RUNNER_LEAK_CHECK)
    // The driver hangs what it builds for a new shader onto memory it never frees (see
    // GlWindow::open); the leak checker cannot tell those from ours, and every container of
    // ours here frees itself.
    __lsan::ScopedDisabler driverCaches;
#endif
    // prepare runs for every frame, ahead of the draw call further down, and its answer decides
    // whether the world is drawn at all.
    if (ui_->prepare(engine.world(), size)) {
        // A screen covers the whole picture: the world behind it is not drawn.
        glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
        // With the world skipped, this branch has to set the viewport and clear the old picture
        // itself.
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        world_->draw(engine, size);
    }
    // Screens lie over everything, blended, without depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage adds up. A half-transparent quad over an opaque
    // pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would be 0.25 + 0.5 = 0.75 and
    // leave a hole in a capture that keeps its alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_->draw();
    // Comes after the screens so that it lies on top of them, and shares their quad batch.
    toast_->draw(*batch_, engine.toasts(), size);
    glDisable(GL_BLEND);
#if !defined(__EMSCRIPTEN__)
    // The browser build has no debug overlay.
    if (overlay_) overlay_->draw(engine.world(), size);
#endif
}

void Renderer::follow(engine::Engine& engine) {
    world_->follow(engine);
}

bool Renderer::capture(engine::Engine& engine, engine::Vec2 size,
                       const std::filesystem::path& file, bool keepClear) {
    // Fractions are cut off, so a side below one pixel becomes 0 and is refused.
    int w = int(size.x), h = int(size.y);
    if (w <= 0 || h <= 0) return false;
    if (!target_ || target_->width != w || target_->height != h) {
        // The old target goes before the new one is made, so the two never take up memory
        // together.
        target_.reset();
        target_ = std::make_unique<OffscreenTarget>(w, h);
    }
    // A reused target may have been unbound since the last capture, and the completeness check
    // depends on this binding too.
    glBindFramebuffer(GL_FRAMEBUFFER, target_->fbo);
    if (!target_->complete()) {
        engine::log::error("No offscreen target of {}x{} could be made", w, h);
        // Dropping the target makes the next call try afresh instead of reusing a broken one.
        target_.reset();
        return false;
    }
    draw(engine, size);
    glFinish();
    // The frame has been rendered to its end by now, so an empty path still runs all the drawing
    // and skips just the readback.
    if (file.empty()) return true;
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    // Keeps rows exactly w * 4 bytes apart. An alignment of 8 left set elsewhere would pad a 3
    // pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rows come bottom first; the file wants them top first.
    std::vector<unsigned char> rows(pixels.size());
    // Bytes in one row. At 2x3 pixels the stride is 8, and output row 0 is copied from byte 16,
    // the last row read.
    size_t stride = size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[size_t(h - 1 - y) * stride], stride, &rows[size_t(y) * stride]);
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    if (!keepClear)
        for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    if (!stbi_write_png(file.string().c_str(), w, h, 4, rows.data(), int(stride))) {
        engine::log::error("The picture could not be written to '{}'", file.string());
        return false;
    }
    return true;
}

}  // namespace platform::desktop
