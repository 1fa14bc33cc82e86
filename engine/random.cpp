/*
 * Turns raw 64-bit draws into numbers, points and rotations. The methods share one engine state,
 * so adding, dropping or reordering a draw changes all results after it for the same seed.
 */
#include "engine/random.h"

#include <cmath>

namespace engine {

double Random::unit() {
    // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
    return double(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

float Random::value() {
    // Closed interval: the top value maps to exactly 1.
    return static_cast<float>(double(engine_() >> 40) / double((1ull << 24) - 1));
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(unit() * double(span)));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Vec2 Random::insideUnitCircle() {
    // The root evens out the area: a quarter of the points fall within half the radius. The cube
    // root below does so for volume.
    double r = std::sqrt(unit());
    double a = unit() * 2.0 * 3.14159265358979323846;
    return {float(r * std::cos(a)), float(r * std::sin(a))};
}

Vec3 Random::insideUnitSphere() {
    double r = std::cbrt(unit());
    double z = unit() * 2.0 - 1.0;
    double a = unit() * 2.0 * 3.14159265358979323846;
    double s = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {float(r * s * std::cos(a)), float(r * s * std::sin(a)), float(r * z)};
}

Quat Random::rotationUniform() {
    // Shoemake's method.
    double u1 = unit(), u2 = unit() * 2.0 * 3.14159265358979323846,
           u3 = unit() * 2.0 * 3.14159265358979323846;
    double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    return glm::normalize(quatXYZW(float(a * std::sin(u2)), float(a * std::cos(u2)),
                                   float(b * std::sin(u3)), float(b * std::cos(u3))));
}

}  // namespace engine
