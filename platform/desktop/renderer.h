#pragma once
// The desktop's picture of a frame: the 3D world, then the screens over it. It draws into the
// window, or into an offscreen target whose pixels become a PNG file.

#include "engine/engine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform::desktop {

class Font;
class ImguiOverlay;
struct OffscreenTarget;
class QuadBatch;
class TextureCache;
class ToastDrawing;
class UiRenderer;
class WorldRenderer;

class Renderer {
public:
    /// Needs a current OpenGL 3.3 context; check valid() afterwards.
    explicit Renderer(engine::Resources& resources);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Whether the shaders built and the font loaded.
    bool valid() const;
    /// Draws the debug overlay over every picture from now on (null for none).
    void setOverlay(ImguiOverlay* overlay) { overlay_ = overlay; }
    /// Draws the engine's world, screens, toast and overlay into the bound framebuffer of
    /// `size` pixels.
    void draw(engine::Engine& engine, engine::Vec2 size);
    /// Draws a frame offscreen at `size` and writes it as a PNG (an empty path keeps no
    /// picture), opaque or keeping what the cameras left clear; false (logged) on failure.
    bool capture(engine::Engine& engine, engine::Vec2 size, const std::filesystem::path& file,
                 bool keepClear = false);
    const WorldRenderer& world() const { return *world_; }
    /// Lets the world's particles follow a frame that is not drawn.
    void follow(engine::Engine& engine);

private:
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Font> boldFont_;
    std::unique_ptr<QuadBatch> batch_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<ToastDrawing> toast_;
    std::unique_ptr<OffscreenTarget> target_;
    ImguiOverlay* overlay_ = nullptr;
};

}  // namespace platform::desktop
