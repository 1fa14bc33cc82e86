#pragma once
// Contrast between two colours as readability guidelines measure it (4.5:1 for text).

#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

/// Relative luminance of an sRGB colour.
inline float luminance(engine::Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float contrast(engine::Color a, engine::Color b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace testing_support
