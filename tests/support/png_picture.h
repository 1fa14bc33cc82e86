#pragma once
// A PNG the game wrote, read back for loose checks of what it shows.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace testing_support {

struct PngPicture {
    int width = 0, height = 0;
    int channels = 0;  // as stored in the file: 3 for RGB, 4 with a clear background
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};

    struct Rgb {
        float r, g, b;
    };

    /// The picture at `file` with `channels` per pixel (converted from what the file holds);
    /// empty when it cannot be read.
    static PngPicture load(const std::filesystem::path& file, int channelsWanted = 3) {
        PngPicture p;
        p.pixels.reset(stbi_load(file.c_str(), &p.width, &p.height, &p.channels, channelsWanted));
        p.stride_ = channelsWanted;
        return p;
    }

    explicit operator bool() const { return pixels != nullptr; }

    const unsigned char* pixel(int x, int y) const {
        return pixels.get() + (size_t(y) * width + x) * stride_;
    }
    /// Fractions of the width and height, from the top left.
    Rgb at(float fx, float fy) const {
        int x = std::clamp(int(fx * width), 0, width - 1);
        int y = std::clamp(int(fy * height), 0, height - 1);
        const unsigned char* p = pixel(x, y);
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
    }
    unsigned char alpha(int x, int y) const { return stride_ == 4 ? pixel(x, y)[3] : 255; }

    /// Spread of brightness over a grid of samples.
    float brightnessSpread() const {
        float lo = 1.f, hi = 0.f;
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j) {
                Rgb c = at((i + 0.5f) / 32.f, (j + 0.5f) / 32.f);
                float v = (c.r + c.g + c.b) / 3.f;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        return hi - lo;
    }
    /// Share of pixels in rows [top, bottom) (fractions) that pass `test`.
    template <class Test>
    float share(float top, float bottom, Test test) const {
        int y0 = int(top * height), y1 = int(bottom * height), n = 0, hits = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x, ++n) {
                const unsigned char* p = pixel(x, y);
                hits += test(Rgb{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f});
            }
        return n ? float(hits) / float(n) : 0.f;
    }

private:
    int stride_ = 3;
};

}  // namespace testing_support
