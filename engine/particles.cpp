/*
 * Registers the particle system and evaluates a colour gradient between its keys.
 */
#include "engine/particles.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem");

Color Gradient::Evaluate(float t) const {
    if (colorKeys.empty()) return Color::white();
    if (t <= colorKeys.front().time) return colorKeys.front().color;
    // Relies on keys in ascending time. With keys at 0.5 and 1, t = 0.625 blends a quarter of the
    // way.
    for (size_t i = 1; i < colorKeys.size(); ++i) {
        const ColorKey& a = colorKeys[i - 1];
        const ColorKey& b = colorKeys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            return span <= 0.f ? b.color : lerp(a.color, b.color, (t - a.time) / span);
        }
    }
    return colorKeys.back().color;
}

}  // namespace engine
