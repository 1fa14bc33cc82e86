#pragma once
// Draws the screen canvases of the loaded scenes over the 3D picture, in the widgets' draw
// order: images (plain with rounded corners, pictures, horizontal and radial fills), texts in
// either face of the font, buttons tinted for their state, all faded by their canvas groups,
// turned by their z angle, and clipped to the scroll views they lie in.

#include "engine/engine.h"
#include "engine/ui/layout.h"
#include "platform/desktop/font.h"
#include "platform/desktop/quad_batch.h"
#include "platform/desktop/texture_cache.h"

#include <vector>

namespace platform::desktop {

struct Fonts {
    const Font& normal;
    const Font& bold;
};

class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, Fonts fonts, TextureCache& textures)
        : batch_(batch), fonts_(fonts), textures_(textures) {}

    /// Lays out the canvases of a screen of `size` pixels; true when an opaque widget covers
    /// the whole screen (nothing behind it needs drawing).
    bool prepare(engine::World& world, engine::Vec2 size);
    /// Draws what was laid out.
    void draw();

private:
    void drawWidget(const engine::ui::Widget& w);
    void drawImage(const engine::ui::Widget& w, const engine::ui::Image& image,
                   engine::Color color);
    void clipTo(const engine::ui::Widget& w);

    QuadBatch& batch_;
    Fonts fonts_;
    TextureCache& textures_;
    engine::Vec2 size_{0.f};
    std::vector<engine::ui::Widget> widgets_;
    const engine::GameObject* clip_ = nullptr;
};

}  // namespace platform::desktop
