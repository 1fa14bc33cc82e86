#include "platform/desktop/gl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>

#include <algorithm>

#if defined(RUNNER_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::desktop {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// An X11 window manager announces itself with a window of its own named on the root window,
// which names itself in turn (a name left behind by one that has gone names nothing).
bool x11WindowManagerRunning(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    auto named = [&](Window on, Window& out) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* value = nullptr;
        bool found = XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format,
                                        &count, &left, &value) == Success &&
                     type == XA_WINDOW && count == 1 && value;
        if (found) out = *reinterpret_cast<Window*>(value);
        if (value) XFree(value);
        return found;
    };
    Window manager = 0, self = 0;
    return named(DefaultRootWindow(display), manager) && named(manager, self) && self == manager;
}
#endif

// Whether a window manager looks after the window and can make it full screen. X11 may run
// without one; the other systems always have one. The offscreen driver has none.
bool managedWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return x11WindowManagerRunning(info.info.x11.display);
#endif
    return true;
}

}  // namespace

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
    // The context goes first, while its window still exists.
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
    if (fullscreen_ == Fullscreen::Off) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        if (managedWindow(window_) &&
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            fullscreen_ = Fullscreen::ByManager;
            return;
        }
        // Nobody to ask (SDL's own full screen would only believe the window had grown): the
        // window itself covers its display, without borders.
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(display, &screen) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        fullscreen_ = Fullscreen::Borderless;
        return;
    }
    if (fullscreen_ == Fullscreen::ByManager) {
        SDL_SetWindowFullscreen(window_, 0);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    // SDL keeps the display's size on leaving full screen when nothing restores the window.
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    fullscreen_ = Fullscreen::Off;
}

}  // namespace platform::desktop
