#include "platform/desktop/text_drawing.h"

namespace platform::desktop {

void drawText(QuadBatch& batch, const Font& font, std::string_view text, engine::Vec2 centre,
              const TextStyle& style) {
    if (!font.loaded() || text.empty() || style.size <= 0.f) return;
    float s = style.size;
    // Kept between calls so that text drawn every frame needs no new memory.
    static thread_local std::vector<Font::Line> lines;
    size_t count = font.layout(text, style.wrapWidth > 0.f ? style.wrapWidth / s : 0.f, lines);
    float lineHeight = (font.ascent() + font.descent()) * 1.05f;
    float blockHeight = lineHeight * float(count);
    float rim = std::max(Font::kEdge - style.outline * font.distanceScale(), 0.03f);
    if (style.outline <= 0.f) rim = Font::kEdge;
    // Baseline of the first line, so that the block of lines is centred on `centre`.
    float baseline = blockHeight * 0.5f - font.ascent() - (lineHeight - font.ascent() - font.descent()) * 0.5f;
    for (size_t i = 0; i < count; ++i) {
        const Font::Line& line = lines[i];
        float box = style.wrapWidth / s;
        float left = -line.width * 0.5f + style.align * (box - line.width) * 0.5f;
        for (const GlyphQuad& q : line.glyphs) {
            engine::Vec2 min = centre + engine::Vec2(left + q.x0, baseline + q.y0) * s;
            engine::Vec2 max = centre + engine::Vec2(left + q.x1, baseline + q.y1) * s;
            batch.letter(font.texture(), min, max, {q.u0, q.v0}, {q.u1, q.v1}, style.color, rim);
        }
        baseline -= lineHeight;
    }
}

}  // namespace platform::desktop
