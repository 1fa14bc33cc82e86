#pragma once
// An SDL window with an OpenGL 3.3 core context: resizable, high-DPI aware, vsync where the
// driver allows it, and a toggle to borderless full screen and back to the window's size,
// with or without a window manager. A hidden window serves offscreen rendering.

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
    /// Full screen on the window's display, or back to the size and place it had.
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_ != Fullscreen::Off; }
    bool vsync() const { return vsync_; }

private:
    /// Full screen through the window manager, or by the window covering its display.
    enum class Fullscreen { Off, ByManager, Borderless };

    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    Fullscreen fullscreen_ = Fullscreen::Off;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;
};

}  // namespace platform::desktop
