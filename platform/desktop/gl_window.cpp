#include "platform/desktop/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#if defined(RUNNER_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::desktop {

std::unique_ptr<GlWindow> GlWindow::open(const WindowOptions& options, std::string& error) {
#if defined(RUNNER_LEAK_CHECK)
    // Mesa keeps a little memory from probing its drivers that it never frees; it is not
    // ours to report.
    __lsan::ScopedDisabler driverProbe;
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        // The game is laid out for a phone held upright.
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        height = std::max(480, usable.h * 88 / 100);
        width = height * 9 / 16;
    }
    std::unique_ptr<GlWindow> w(new GlWindow);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = SDL_GetError();
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    w->vsync_ = !options.hidden && SDL_GL_SetSwapInterval(1) == 0;
    if (options.hidden) SDL_GL_SetSwapInterval(0);
    SDL_SetWindowMinimumSize(w->window_, 320, 240);
    return w;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

engine::Vec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

engine::Vec2 GlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void GlWindow::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform::desktop
