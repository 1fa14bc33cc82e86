#pragma once
// An SDL window with an OpenGL 3.3 core context: resizable, high-DPI aware, vsync where the
// driver allows it, and a fullscreen toggle. A hidden window serves offscreen rendering.

#include "engine/math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace platform::desktop {

struct WindowOptions {
    std::string title = "Wealth Run";
    /// 0 for both: a phone-shaped window (9:16) most of the screen's usable height tall.
    int width = 0;
    int height = 0;
    bool hidden = false;
};

class GlWindow {
public:
    /// Opens the window and its context; null with `error` set when either cannot be made.
    /// The SDL video subsystem must be initialised.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    /// Size of the picture in pixels (larger than the window size on high-DPI screens).
    engine::Vec2 drawableSize() const;
    /// Size of the window in the units of mouse positions.
    engine::Vec2 windowSize() const;
    void swap();
    void toggleFullscreen();
    bool vsync() const { return vsync_; }

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace platform::desktop
