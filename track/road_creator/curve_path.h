#pragma once
// A rounded turn: a quadratic Bezier curve over three control points, walked in small steps
// and sampled on the chords of the walk.

#include "track/road_creator/path.h"

namespace RoadCreator {

class CurvePath : public Path {
public:
    /// B(t) = (1 - t)^2 P0 + 2 (1 - t) t P1 + t^2 P2; t is not clamped.
    engine::Vec3 GetPointOnCurve(float t) const;
    /// B'(t) = 2 (1 - t) (P1 - P0) + 2 t (P2 - P1); t is not clamped.
    engine::Vec3 EvaluateCurveDerivative(float t) const;

    engine::Vec3 GetPointAtTime(float t) const override { return GetPointOnCurve(t); }
    void CalculateEvenlySpacedPoints() override;

    /// Number of walk steps for the current control points and resolution.
    int StepCount() const;
    /// The same count for given control points, before rounding and without a bound.
    static double StepEstimate(const engine::Vec3& p0, const engine::Vec3& p1,
                               const engine::Vec3& p2, float resolution);

private:
    engine::Vec3 previousPoints{0.f};
    float distanceSinceLastEvenPoint = 0.f;
};

}  // namespace RoadCreator
