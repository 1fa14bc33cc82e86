/*
 * Samples a straight line in equal steps by rounding the step count up, so both ends are hit
 * exactly.
 */
#include "track/road_creator/linear_path.h"

#include <cstdint>

namespace RoadCreator {

using engine::Vec3;

Vec3 LinearPath::GetPointAtTime(float t) const {
    if (points.size() < 2) return Vec3(0.f);
    return points[0] + (points[1] - points[0]) * t;
}

void LinearPath::CalculateEvenlySpacedPoints() {
    if (points.size() < 2) return;
    const Vec3 p0 = points[0];
    const Vec3 delta = points[1] - p0;
    const Vec3 direction = engine::normalize(delta);
    evenlySpacedPoints = {p0};
    tangents.push_back(direction);
    // A length of 1.2 at spacing 0.5 gives 3 steps of 0.4. Zero length, or a zero spacing that
    // CeilToInt turns into INT_MIN, leaves p0 as the only sample.
    int steps = CeilToInt(glm::length(delta) / spacing);
    if (steps > 0) {
        evenlySpacedPoints.reserve(static_cast<size_t>(steps) + 1);
        tangents.reserve(tangents.size() + static_cast<size_t>(steps));
    }
    for (int64_t i = 1; i <= steps; ++i) {
        float f = engine::clamp01(static_cast<float>(i) / static_cast<float>(steps));
        evenlySpacedPoints.push_back(p0 + delta * f);
        tangents.push_back(direction);
    }
}

}  // namespace RoadCreator
