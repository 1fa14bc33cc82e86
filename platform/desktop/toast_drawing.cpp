/*
 * Draws the current toast as a rounded box sized to its wrapped text, with the text on top.
 */
#include "platform/desktop/toast_drawing.h"

#include "platform/desktop/text_drawing.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform::desktop {

namespace {
constexpr float kFade = 0.25f;  // seconds
}

void ToastDrawing::draw(QuadBatch& batch, const engine::Toasts& toasts, engine::Vec2 size) {
    const std::string* message = toasts.current();
    if (!message || size.x <= 0.f || size.y <= 0.f) return;
    // Opaque until the last quarter second: with 0.1 s left alpha is 0.4.
    float alpha = std::clamp(toasts.remaining() / kFade, 0.f, 1.f);
    float letter = std::max(14.f, size.y * 0.028f);
    float maxWidth = size.x * 0.8f;
    // The layout works in units of the letter size, so widths go in divided by `letter` and come
    // back to be multiplied by it. drawText gets the same wrap width, so its lines match the box.
    size_t count = font_.layout(*message, maxWidth / letter, lines_);
    float widest = 0.f;
    for (size_t i = 0; i < count; ++i) widest = std::max(widest, lines_[i].width);
    engine::Vec2 pad{letter * 1.1f, letter * 0.6f};
    engine::Vec2 box{widest * letter + 2.f * pad.x, float(count) * letter * 1.2f + 2.f * pad.y};
    engine::Vec2 centre{size.x * 0.5f, size.y * 0.14f};
    batch.begin(glm::ortho(0.f, size.x, 0.f, size.y, -1.f, 1.f));
    batch.rect(centre - box * 0.5f, centre + box * 0.5f, {0.16f, 0.16f, 0.18f, 0.92f * alpha},
               std::min(box.y * 0.5f, letter * 1.4f));
    TextStyle style;
    style.size = letter;
    style.color = {1.f, 1.f, 1.f, alpha};
    style.wrapWidth = maxWidth;
    drawText(batch, font_, *message, centre, style);
    batch.flush();
}

}  // namespace platform::desktop
