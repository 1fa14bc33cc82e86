#pragma once
// Pictures of the game without a window on screen: a hidden window's OpenGL context (through
// the offscreen driver where there is no display) and the renderer, drawing into an offscreen
// target of any size.

#include "engine/engine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform::desktop {

class GlWindow;
class ImguiOverlay;
class Renderer;

class OffscreenCanvas {
public:
    /// Null with `why` when no OpenGL 3.3 context can be made. While it is open, the engine's
    /// frames count as drawn.
    static std::unique_ptr<OffscreenCanvas> open(engine::Engine& engine, std::string& why);
    ~OffscreenCanvas();

    /// Draws the engine's frame at `size` without keeping it: the renderer's particles
    /// follow the game, so frames before a picture should be drawn or followed.
    void draw(engine::Vec2 size);
    /// Follows the engine's frame without drawing it (its particles).
    void follow();
    /// Draws the frame and writes it as a PNG, opaque or keeping what the cameras left clear.
    bool capture(engine::Vec2 size, const std::filesystem::path& file, bool keepClear = false);
    Renderer& renderer() { return *renderer_; }
    /// Draws the debug overlay in the pictures from now on; false (with `why`) when it cannot.
    bool showOverlay(std::string& why);

private:
    OffscreenCanvas() = default;
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ImguiOverlay> overlay_;
    bool wasDrawn_ = false;
};

}  // namespace platform::desktop
