#include "track/road_creator/curve_path.h"

#include <cstdint>

namespace RoadCreator {

using engine::Vec3;

Vec3 CurvePath::GetPointOnCurve(float t) const {
    if (points.size() < 3) return Vec3(0.f);
    float u = 1.f - t;
    return u * u * points[0] + 2.f * u * t * points[1] + t * t * points[2];
}

Vec3 CurvePath::EvaluateCurveDerivative(float t) const {
    if (points.size() < 3) return Vec3(0.f);
    return 2.f * (1.f - t) * (points[1] - points[0]) + 2.f * t * (points[2] - points[1]);
}

int CurvePath::StepCount() const {
    if (points.size() < 3) return 0;
    // The estimate uses the plain sum of the control points, so it grows with their distance
    // from the origin; the turns were tuned with it and the spacing does not depend on it.
    Vec3 sum = points[0] + points[1] + points[2];
    float estimate = glm::length(points[0] - sum) + glm::length(points[2] - sum);
    return CeilToInt(estimate * resolution * 10.f);
}

void CurvePath::CalculateEvenlySpacedPoints() {
    if (points.size() < 3) return;
    evenlySpacedPoints = {points[0]};
    tangents = {engine::normalize(EvaluateCurveDerivative(0.f))};
    previousPoints = points[0];
    distanceSinceLastEvenPoint = 0.f;
    // Without a positive spacing the walk below would never stop emitting samples.
    if (!(spacing > 0.f)) return;

    int steps = StepCount();
    for (int64_t i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Vec3 c = GetPointOnCurve(t);
        distanceSinceLastEvenPoint += glm::length(previousPoints - c);
        while (distanceSinceLastEvenPoint >= spacing) {
            float overshoot = distanceSinceLastEvenPoint - spacing;
            Vec3 q = c + engine::normalize(previousPoints - c) * overshoot;
            evenlySpacedPoints.push_back(q);
            tangents.push_back(engine::normalize(EvaluateCurveDerivative(t + overshoot / spacing)));
            distanceSinceLastEvenPoint = overshoot;
            previousPoints = q;
        }
        previousPoints = c;
    }
}

}  // namespace RoadCreator
