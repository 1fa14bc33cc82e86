#pragma once
// DejaVu Sans baked once into a signed-distance atlas (stb_truetype), so one texture draws
// crisp letters at every size, with an outline, on screens and in the world.

#include "platform/desktop/gl_api.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::desktop {

struct GlyphQuad {
    // Corners in units of the font size (y up, pen at the baseline) and atlas coordinates.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class Font {
public:
    /// Brightness of the letter's edge in the atlas, and atlas steps per font-size unit.
    static constexpr float kEdge = 180.f / 255.f;

    ~Font();
    /// Bakes the atlas from a TrueType file; false (logged) when it cannot.
    bool load(const std::filesystem::path& file);
    bool loaded() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    /// How much the atlas value falls per font-size unit away from the edge.
    float distanceScale() const { return distanceScale_; }

    /// Ascent and descent above and below the baseline, in font-size units.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    struct Line {
        std::vector<GlyphQuad> glyphs;
        float width = 0.f;
    };
    /// Lays out UTF-8 text at size 1 into the first lines of `lines` (reusing their room) and
    /// returns how many it used, breaking lines at '\n' and, when `maxWidth` > 0, at the
    /// spaces before a word that would pass it.
    size_t layout(std::string_view text, float maxWidth, std::vector<Line>& lines) const;

private:
    struct Glyph {
        float advance = 0.f;
        bool drawn = false;
        GlyphQuad quad{};
    };
    const Glyph* glyph(uint32_t codepoint) const;

    GLuint texture_ = 0;
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
    float distanceScale_ = 1.f;
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

/// The next code point of UTF-8 text; a broken sequence reads as '?'.
uint32_t nextCodepoint(std::string_view text, size_t& i);

}  // namespace platform::desktop
