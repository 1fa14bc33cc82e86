/*
 * Draws the user interface as textured quads in the order the layout gives. prepare must run
 * first: it fills widgets_ and size_, which draw then walks, sending each widget through clipTo
 * and on to drawImage or drawText. Quads gather in the shared batch and reach OpenGL at a flush,
 * so any change of the scissor rectangle has to flush what was queued under the old one.
 */
#include "platform/desktop/ui_renderer.h"

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "platform/desktop/text_drawing.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace platform::desktop {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

Color tinted(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

// The point where a ray from the centre of a box at `angle` (radians, counter-clockwise
// from +x) leaves the box.
Vec2 edgePoint(Vec2 centre, Vec2 half, float angle) {
    // Takes the nearer of the distances to the vertical and the horizontal sides. For a half size
    // of (2, 1) at 45 degrees these are 2.83 and 1.41, so the ray leaves at (1, 1) from the
    // centre. A ray parallel to a side gets a huge distance instead of a division by zero.
    Vec2 d{std::cos(angle), std::sin(angle)};
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
    return centre + d * std::min(tx, ty);
}

// The nearest scroll view above an object, whose rectangle clips it.
const engine::GameObject* scrollViewAbove(const engine::GameObject& object) {
    // Starts at the parent, so a scroll view's own image is not clipped by itself.
    for (const engine::GameObject* o = object.parent(); o; o = o->parent())
        if (o->getComponent<ui::ScrollRect>()) return o;
    return nullptr;
}

}  // namespace

// Tests for a full cover cautiously: each `continue` passes over a widget that might let something
// show through, so a true answer can be relied on to skip the scene behind. The widgets are all
// laid out before the test, so an early return leaves draw nothing short.
bool UiRenderer::prepare(engine::World& world, Vec2 size) {
    size_ = size;
    ui::collectWidgets(world, size, widgets_);
    for (const ui::Widget& w : widgets_) {
        const auto* image = w.object->getComponent<ui::Image>();
        if (!image || !image->enabled() || !image->sprite.empty() || w.rotation != 0.f) continue;
        if (w.alpha < 0.999f || image->color.a < 0.999f || image->cornerRadius > 0.f) continue;
        if (image->imageType == ui::ImageType::Filled && image->fillAmount < 1.f) continue;
        // The button's tint multiplies the image's alpha in drawWidget, so a translucent tint
        // rules out a cover as well.
        if (const auto* button = w.object->getComponent<ui::Button>();
            button && button->enabled() && button->currentColor(w.interactable).a < 0.999f)
            continue;
        if (scrollViewAbove(*w.object)) continue;
        if (w.rect.min.x <= 0.f && w.rect.min.y <= 0.f && w.rect.max.x >= size.x &&
            w.rect.max.y >= size.y)
            return true;
    }
    return false;
}

void UiRenderer::draw() {
    Vec2 size = size_;
    batch_.begin(glm::ortho(0.f, size.x, 0.f, size.y, -1.f, 1.f));
    // clip_ must agree with the real scissor state, because clipTo returns early when the view has
    // not changed.
    clip_ = nullptr;
    glDisable(GL_SCISSOR_TEST);
    for (const ui::Widget& w : widgets_) drawWidget(w);
    // The last quads still need their own clip, so they go out before the scissor is switched off.
    // Left on, it would also limit a later glClear.
    batch_.flush();
    glDisable(GL_SCISSOR_TEST);
}

void UiRenderer::clipTo(const ui::Widget& w) {
    const engine::GameObject* view = scrollViewAbove(*w.object);
    if (view == clip_) return;
    // Quads already queued belong to the previous clip and must be drawn before it changes.
    batch_.flush();
    clip_ = view;
    auto rect = view ? ui::screenRectOf(*view, size_) : std::nullopt;
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Cut to the screen, with sizes kept from going negative, which glScissor rejects. On a screen
    // 800 wide, a view from 900 to 1000 gives a width of 0, so nothing in it is drawn.
    Vec2 lo = glm::max(rect->min, Vec2(0.f)), hi = glm::min(rect->max, size_);
    glScissor(GLint(lo.x), GLint(lo.y), GLsizei(std::max(hi.x - lo.x, 0.f)),
              GLsizei(std::max(hi.y - lo.y, 0.f)));
}

void UiRenderer::drawWidget(const ui::Widget& w) {
    if (w.alpha <= 0.002f) return;
    const engine::GameObject& o = *w.object;
    const auto* image = o.getComponent<ui::Image>();
    const auto* text = o.getComponent<ui::Text>();
    // Leaving before clipTo spares a flush for widgets with nothing to draw.
    if (!(image && image->enabled()) && !(text && text->enabled())) return;
    clipTo(w);
    batch_.setRotation(w.pivot, w.rotation);
    if (image && image->enabled()) {
        Color face = Color::white();
        if (const auto* button = o.getComponent<ui::Button>(); button && button->enabled())
            face = button->currentColor(w.interactable);
        drawImage(w, *image, tinted(image->color, face, w.alpha));
    }
    if (text && text->enabled()) {
        TextStyle style;
        // Font sizes are in canvas units: 40 at 1.5 pixels per unit is 60 pixels.
        style.size = text->fontSize * w.pixelsPerUnit.y;
        style.color = text->color;
        style.color.a *= w.alpha;
        style.outline = 0.09f;
        style.wrapWidth = w.rect.size().x;
        style.align = text->alignment == ui::TextAlignment::Left    ? -1.f
                      : text->alignment == ui::TextAlignment::Right ? 1.f
                                                                    : 0.f;
        const Font& font = text->fontStyle == ui::FontStyle::Bold ? fonts_.bold : fonts_.normal;
        drawText(batch_, font, text->text, w.rect.center(), style);
    }
    // The batch is shared, so the rotation is undone for whoever draws next.
    batch_.setRotation({0.f, 0.f}, 0.f);
}

void UiRenderer::drawImage(const ui::Widget& w, const ui::Image& image, Color c) {
    if (c.a <= 0.f) return;
    const Vec2 fullMin = w.rect.min, fullMax = w.rect.max;
    Vec2 min = fullMin, max = fullMax;
    bool picture = !image.sprite.empty();
    GLuint texture = picture ? textures_.get(image.sprite).id : textures_.white().id;
    float fill = image.imageType == ui::ImageType::Filled ? std::clamp(image.fillAmount, 0.f, 1.f)
                                                          : 1.f;
    if (fill <= 0.f) return;
    // Picture rows run top first.
    auto uvAt = [&](Vec2 p) {
        // Measured against the full rectangle rather than the filled part, so a partial fill
        // uncovers the picture instead of squeezing it. The tiny minimum avoids dividing by an
        // empty size.
        Vec2 size = glm::max(fullMax - fullMin, Vec2(1e-6f));
        Vec2 t = (p - fullMin) / size;
        return Vec2(t.x, 1.f - t.y);
    };
    if (image.imageType == ui::ImageType::Filled && image.fillMethod == ui::FillMethod::Radial360 &&
        fill < 1.f) {
        // A pie from the origin direction, as a fan of triangles cut at the box's edges.
        constexpr float kPi = std::numbers::pi_v<float>;
        float start = image.fillOrigin == ui::FillOrigin::Bottom  ? -kPi / 2.f
                      : image.fillOrigin == ui::FillOrigin::Right ? 0.f
                      : image.fillOrigin == ui::FillOrigin::Top   ? kPi / 2.f
                                                                  : kPi;
        // Angles grow counter-clockwise, so a clockwise fill sweeps negatively. A quarter filled
        // clockwise from the top starts at 90 degrees and ends at 0, on the right.
        float sweep = 2.f * kPi * fill * (image.fillClockwise ? -1.f : 1.f);
        Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
        constexpr int kSteps = 48;
        // A full circle would take 48 slices of 7.5 degrees; a fill of 0.25 takes 12, and the
        // smallest fill still gets one.
        int steps = std::max(1, int(std::ceil(kSteps * fill)));
        Vec2 previous = edgePoint(centre, half, start);
        for (int i = 1; i <= steps; ++i) {
            Vec2 next = edgePoint(centre, half, start + sweep * float(i) / float(steps));
            Vec2 corners[3] = {centre, previous, next};
            Vec2 uv[3] = {uvAt(centre), uvAt(previous), uvAt(next)};
            batch_.triangle(texture, corners, uv, c);
            previous = next;
        }
        return;
    }
    if (fill < 1.f) {
        // Keeps the part next to the origin: 0.25 of a width of 200 leaves 50, at the right edge
        // for Right and at the left for any other origin.
        float cut = (max.x - min.x) * fill;
        if (image.fillOrigin == ui::FillOrigin::Right)
            min.x = max.x - cut;
        else
            max.x = min.x + cut;
    }
    if (picture) {
        batch_.picture(texture, min, max, uvAt(min), uvAt(max), c);
    } else {
        batch_.rect(min, max, c, image.cornerRadius * w.pixelsPerUnit.y);
    }
}

}  // namespace platform::desktop
