#include "platform/desktop/ui_renderer.h"

#include "engine/ui/hit_test.h"
#include "engine/ui/widgets.h"
#include "platform/desktop/text_drawing.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform::desktop {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

Color scaled(Color c, float k, float alpha) {
    return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

// Buttons that cannot be pressed look washed out.
Color disabledLook(Color c) {
    float grey = (c.r + c.g + c.b) / 3.f;
    return {engine::lerp(c.r, grey, 0.7f) * 0.8f, engine::lerp(c.g, grey, 0.7f) * 0.8f,
            engine::lerp(c.b, grey, 0.7f) * 0.8f, c.a * 0.8f};
}

}  // namespace

void UiRenderer::draw(engine::World& world, const engine::Input& input, Vec2 size) {
    size_ = size;
    input_ = &input;
    batch_.begin(glm::ortho(0.f, size.x, 0.f, size.y, -1.f, 1.f));
    auto drawScene = [&](const engine::Scene& scene) {
        if (!scene.isLoaded()) return;
        for (const auto& root : scene.roots())
            if (root->activeSelf() && root->getComponent<ui::UIRect>()) drawCanvas(*root);
    };
    for (int i = 0; i < world.sceneCount(); ++i) drawScene(world.sceneAt(i));
    drawScene(world.surviveScene());
    batch_.flush();
}

void UiRenderer::drawCanvas(const engine::GameObject& root) {
    Context context;
    context.unit = ui::canvasScale(*root.getComponent<ui::UIRect>(), size_);
    drawObject(root, context);
}

void UiRenderer::drawObject(const engine::GameObject& object, Context context) {
    if (!object.activeSelf() || object.destroyPending()) return;
    if (const auto* group = object.getComponent<ui::CanvasGroup>(); group && group->enabled()) {
        context.alpha *= std::clamp(group->alpha, 0.f, 1.f);
        if (!group->interactable) context.interactable = false;
    }
    if (context.alpha <= 0.002f) return;
    auto rect = ui::screenRectOf(object, size_);

    if (const auto* button = object.getComponent<ui::Button>(); button && button->enabled()) {
        context.button = button;
        context.pressed = rect && input_->pointerHeld() && rect->contains(input_->pointerPosition());
        if (!button->interactable) context.interactable = false;
    }
    if (rect) {
        Vec2 min = rect->min, max = rect->max;
        if (context.pressed) {
            // A held button sinks a little.
            Vec2 centre = (min + max) * 0.5f;
            min = centre + (min - centre) * 0.95f;
            max = centre + (max - centre) * 0.95f;
        }
        auto look = [&](Color c) {
            if (context.button && !context.interactable) c = disabledLook(c);
            float shade = context.pressed ? 0.82f : 1.f;
            return scaled(c, shade, context.alpha);
        };
        if (const auto* image = object.getComponent<ui::Image>(); image && image->enabled()) {
            Color c = look(image->color);
            Vec2 fillMax = max;
            float fill = 1.f;
            if (image->imageType == ui::ImageType::Filled) {
                fill = std::clamp(image->fillAmount, 0.f, 1.f);
                fillMax.x = min.x + (max.x - min.x) * fill;
            }
            if (fill > 0.f && c.a > 0.f) {
                if (image->sprite.empty()) {
                    float radius = std::min(14.f * context.unit, 0.5f * (max.y - min.y));
                    batch_.rect(min, fillMax, c, radius);
                } else {
                    batch_.picture(textures_.get(image->sprite).id, min, fillMax, {0.f, 1.f},
                                   {fill, 0.f}, c);
                }
            }
        }
        if (const auto* text = object.getComponent<ui::Text>(); text && text->enabled()) {
            TextStyle style;
            style.size = text->fontSize * context.unit;
            style.color = look(text->color);
            style.outline = 0.09f;
            style.wrapWidth = max.x - min.x;
            drawText(batch_, font_, text->text, (min + max) * 0.5f, style);
        }
    }
    for (const auto& child : object.children()) drawObject(*child, context);
}

}  // namespace platform::desktop
