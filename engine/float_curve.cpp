#include "engine/float_curve.h"

namespace engine {

namespace {

float hermite(const Keyframe& a, const Keyframe& b, float time) {
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    float h10 = s3 - 2.f * s2 + s;
    float h01 = -2.f * s3 + 3.f * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

float FloatCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (!(time > keys.front().time)) return keys.front().value;
    // Curves hold a handful of keys: a scan is as fast as a search and copes with keys that
    // a hand-written asset left out of order (each span is then read as it stands).
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time < b.time) return b.time > a.time ? hermite(a, b, time) : a.value;
    }
    return keys.back().value;
}

FloatCurve FloatCurve::Constant(float timeStart, float timeEnd, float value) {
    return FloatCurve{{{timeStart, value, 0.f, 0.f}, {timeEnd, value, 0.f, 0.f}}};
}

}  // namespace engine
