/*
 * Bakes a fixed set of letters from a TrueType file into one distance-field texture and lays out
 * UTF-8 text as quads that point into it. load() fills glyphs_ with sizes divided by the bake
 * height, so the layout is in units of the font size and the caller scales it. layout() decodes
 * the text with nextCodepoint(), finds each letter with glyph() and places it along a pen. load()
 * needs a current OpenGL context, and so does the destructor once a texture exists.
 */
#include "platform/desktop/font.h"

#include "engine/log.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace platform::desktop {

namespace {
constexpr int kBakeSize = 48;    // pixel height of the baked letters
constexpr int kPadding = 6;      // atlas pixels of distance kept around each letter
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 1024;
}  // namespace

// Requires i < text.size() and moves i on by at least one byte, so a loop over the text ends. For
// the bytes E2 82 AC, extra is 2 and the mask 0x0F leaves 2; then 2 * 64 + 2 = 130 and 130 * 64 +
// 44 = 8364, which is U+20AC.
uint32_t nextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the text, costs only the byte
    // already read.
    if (extra < 0 || i + size_t(extra) > text.size()) return '?';
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char n = byte(i);
        // i stays on the byte that does not fit, so the next call decodes it afresh and a plain
        // letter after a broken sequence is not lost.
        if ((n & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (n & 0x3F);
        ++i;
    }
    return cp;
}

Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // stb_truetype keeps a pointer into `data` instead of a copy, so the buffer must live until
    // the last letter is baked.
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) {
        engine::log::error("Font '{}' could not be read", file.string());
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale / kBakeSize;
    // The font file gives the descent as a negative number; the sign is turned so that descent()
    // is positive.
    descent_ = -descent * scale / kBakeSize;

    std::vector<unsigned char> atlas(size_t(kAtlasWidth) * kAtlasHeight, 0);
    // 180 / 6 = 30 atlas steps per baked pixel: from 180 on the letter's edge the value reaches 0
    // just as the 6 pixels of padding end. distanceScale_ is then 30 * 48 / 255, about 5.65, in
    // texture values of 0 to 1 per font-size unit.
    constexpr float kPixelDistance = 180.f / kPadding;
    distanceScale_ = kPixelDistance * kBakeSize / 255.f;
    int penX = 1, penY = 1, rowHeight = 0;
    std::vector<uint32_t> codepoints;
    // The letters of the game's texts and of number formats; others draw as '?'. Fewer
    // letters bake faster, and baking is most of the renderer's start-up.
    for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (uint32_t c : {0xA0u, 0xA9u, 0xB7u, 0xD7u, 0x2009u, 0x202Fu, 0x2013u, 0x2014u, 0x2019u,
                       0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x25B2u, 0x25B6u, 0x25BCu,
                       0x25C0u, 0x2605u, 0x2665u, 0x2713u})
        codepoints.push_back(c);
    for (uint32_t cp : codepoints) {
        int index = stbtt_FindGlyphIndex(&info, int(cp));
        // Index 0 means that the font lacks the letter. Leaving it out of glyphs_ makes glyph()
        // fall back to '?'. The space is kept regardless, for its advance.
        if (index == 0 && cp != ' ') continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        Glyph g;
        g.advance = advance * scale / kBakeSize;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, index, kPadding, 180, kPixelDistance,
                                               &w, &h, &xoff, &yoff);
        // A letter without an outline, such as the space, has no bitmap; it is stored with its
        // advance and drawn stays false.
        if (sdf) {
            // Letters fill the atlas in rows, each row as tall as its tallest letter. The
            // one-texel gap keeps linear filtering from picking up a neighbour.
            if (penX + w + 1 > kAtlasWidth) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            // A letter that no longer fits in the atlas still advances the pen but is not drawn.
            if (penY + h + 1 <= kAtlasHeight) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        atlas[size_t(penY + y) * kAtlasWidth + size_t(penX + x)] = sdf[y * w + x];
                g.drawn = true;
                // stb_truetype counts y downwards from the baseline, the quad upwards. With yoff =
                // -40 and h = 48, y0 = -8/48 and y1 = 40/48. The bottom edge therefore takes the v
                // of the bitmap's last row.
                g.quad = {float(xoff) / kBakeSize,
                          float(-(yoff + h)) / kBakeSize,
                          float(xoff + w) / kBakeSize,
                          float(-yoff) / kBakeSize,
                          float(penX) / kAtlasWidth,
                          float(penY + h) / kAtlasHeight,
                          float(penX + w) / kAtlasWidth,
                          float(penY) / kAtlasHeight};
                penX += w + 1;
                rowHeight = std::max(rowHeight, h);
            }
            stbtt_FreeSDF(sdf, nullptr);
        }
        glyphs_[cp] = g;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The atlas rows are packed single bytes. The setting stays in force for later uploads on this
    // context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

const Font::Glyph* Font::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Returns at least 1, even for empty text. Lines past the returned count keep what an earlier call
// left in them, so the caller must not read them.
size_t Font::layout(std::string_view text, float maxWidth, std::vector<Line>& lines) const {
    size_t used = 1;
    auto newLine = [&]() -> Line& {
        if (used == lines.size()) lines.emplace_back();
        Line& l = lines[used++];
        l.glyphs.clear();
        l.width = 0.f;
        return l;
    };
    if (lines.empty()) lines.emplace_back();
    lines[0].glyphs.clear();
    lines[0].width = 0.f;
    // Looks the line up anew on each call, because newLine() may grow the vector and move its
    // elements.
    auto back = [&]() -> Line& { return lines[used - 1]; };
    float pen = 0.f;
    size_t wordStart = 0;  // first glyph of the current word in the current line
    float wordPen = 0.f;
    float widthBeforeWord = 0.f;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n') {
            back().width = pen;
            newLine();
            pen = 0.f;
            // 0 also keeps wordPen, which still belongs to the previous line, from being used
            // before the next space sets it.
            wordStart = 0;
            continue;
        }
        const Glyph* g = glyph(cp);
        if (!g) continue;
        if (cp == ' ') {
            widthBeforeWord = pen;
            pen += g->advance;
            wordStart = back().glyphs.size();
            wordPen = pen;
            continue;
        }
        // wordStart > 0 means that the line holds letters before this word. A word with none
        // before it has no place to break and runs past maxWidth. With advances of 1 and maxWidth
        // 6, "abc defg" breaks at 'f': "de" moves over, the old width becomes 3, and the pen goes
        // from 6 to 6 - 4 = 2.
        if (maxWidth > 0.f && pen + g->advance > maxWidth && wordStart > 0) {
            // The word moves to a new line.
            size_t oldIndex = used - 1;
            Line& next = newLine();
            // Fetched only after newLine(), which can invalidate earlier references into `lines`.
            Line& old = lines[oldIndex];
            for (size_t k = wordStart; k < old.glyphs.size(); ++k) {
                GlyphQuad q = old.glyphs[k];
                q.x0 -= wordPen;
                q.x1 -= wordPen;
                next.glyphs.push_back(q);
            }
            old.glyphs.resize(wordStart);
            old.width = widthBeforeWord;
            pen -= wordPen;
            wordStart = 0;
        }
        if (g->drawn) {
            GlyphQuad q = g->quad;
            q.x0 += pen;
            q.x1 += pen;
            back().glyphs.push_back(q);
        }
        pen += g->advance;
        back().width = pen;
    }
    return used;
}

}  // namespace platform::desktop
