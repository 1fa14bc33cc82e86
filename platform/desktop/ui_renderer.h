#pragma once
// Draws the screen canvases of the loaded scenes over the 3D picture, in hierarchy order:
// images (plain, pictures, filled bars), texts, buttons with their pressed and disabled
// looks, faded by their canvas groups.

#include "engine/engine.h"
#include "platform/desktop/font.h"
#include "platform/desktop/quad_batch.h"
#include "platform/desktop/texture_cache.h"

namespace engine::ui {
class Button;
}

namespace platform::desktop {

class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, const Font& font, TextureCache& textures)
        : batch_(batch), font_(font), textures_(textures) {}

    /// Draws every canvas on a screen of `size` pixels.
    void draw(engine::World& world, const engine::Input& input, engine::Vec2 size);

private:
    struct Context {
        float alpha = 1.f;
        bool interactable = true;
        float unit = 1.f;  // pixels per canvas unit
        const engine::ui::Button* button = nullptr;
        bool pressed = false;
    };
    void drawObject(const engine::GameObject& object, Context context);
    void drawCanvas(const engine::GameObject& root);

    QuadBatch& batch_;
    const Font& font_;
    TextureCache& textures_;
    engine::Vec2 size_{0.f};
    const engine::Input* input_ = nullptr;
};

}  // namespace platform::desktop
