/*
 * Maps a tween's linear progress to eased progress with one closed formula per curve, keeping no
 * state between calls. Progress is clamped first, so the formulas only see values strictly between
 * 0 and 1. In-out curves run an in-half up to 0.5 and an out-half after it, and the two must meet
 * at one half.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each shifted and lifted so that neighbours meet at 1. Since n
// equals d * d, the first reaches 1 at t = 1/d, where the second gives 0.25 + 0.75.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// In-out form of an in-curve given as a power of t.
float inOutPower(float t, float power) {
    // The factor brings the first half to 0.5 at the middle: for power 3, 4 * 0.125.
    return t < 0.5f ? std::pow(2.f, power - 1.f) * std::pow(t, power)
                    : 1.f - std::pow(-2.f * t + 2.f, power) / 2.f;
}

}  // namespace

bool isKnown(Ease ease) {
    auto i = static_cast<int>(ease);
    // Relies on InOutBounce staying the last enumerator.
    return i >= 0 && i <= static_cast<int>(Ease::InOutBounce);
}

float evaluate(Ease ease, float t) {
    // The ends bypass the formulas because some miss them: InExpo would give 2^-10, about 0.001,
    // at 0.
    if (!(t > 0.f)) return 0.f;  // also NaN
    if (t >= 1.f) return 1.f;
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = c1 * 1.525f;
    // One more than c1, so that InBack ends at c3 - c1 = 1.
    constexpr float c3 = c1 + 1.f;
    // Sets the elastic swing: one full wave per 0.3 of t, and with c5 one per 0.225 in the in-out
    // form.
    constexpr float c4 = 2.f * kPi / 3.f;
    constexpr float c5 = 2.f * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return inOutPower(t, 2.f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic:
            return inOutPower(t, 3.f);
        case Ease::InQuart:
            return std::pow(t, 4.f);
        case Ease::OutQuart:
            return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart:
            return inOutPower(t, 4.f);
        case Ease::InQuint:
            return std::pow(t, 5.f);
        case Ease::OutQuint:
            return 1.f - std::pow(1.f - t, 5.f);
        case Ease::InOutQuint:
            return inOutPower(t, 5.f);
        case Ease::InExpo:
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
        case Ease::InBack:
            // Negative until t passes c1 / c3, about 0.63; at 0.5 it is about -0.088.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                            : (std::pow(2.f * t - 2.f, 2.f) * ((c2 + 1.f) * (t * 2.f - 2.f) + c2) +
                               2.f) /
                                  2.f;
        case Ease::InElastic:
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c4) + 1.f;
        case Ease::InOutElastic:
            // At 0.5 the sine is -1 and the power 1, so both halves give 0.5.
            return t < 0.5f
                       ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) /
                             2.f
                       : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5)) /
                                 2.f +
                             1.f;
        case Ease::InBounce:
            // The out-bounce turned round in both time and value.
            return 1.f - outBounce(1.f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - outBounce(1.f - 2.f * t)) / 2.f
                            : (1.f + outBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value outside the enum, as each listed curve returns above.
    return t;
}

}  // namespace engine::tween
