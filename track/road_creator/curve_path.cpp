#include "track/road_creator/curve_path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace RoadCreator {

using engine::Vec3;

namespace {

/// Points of the walk and the length of each step to them, for a run of steps. The loops are
/// plain element-wise float arithmetic with no dependence between elements, which the compiler
/// turns into vector code where the target has it; each element is worked out with the same
/// operations in the same order as a single step of the walk, so the floats are the same.
struct WalkBatch {
    static constexpr int kSize = 64;
    float t[kSize];
    float x[kSize];
    float y[kSize];
    float z[kSize];
    float length[kSize];

    /// Steps first .. first + kSize - 1 of `steps`; `before` is the point of step first - 1.
    /// A whole batch is worked out also where the walk ends earlier: with a fixed count the
    /// loops are vectorised at the usual optimisation level, and the steps past the end are
    /// not read.
    void Fill(const Vec3& p0, const Vec3& p1, const Vec3& p2, int first, int steps,
              const Vec3& before) {
        const float total = static_cast<float>(steps);
        for (int j = 0; j < kSize; ++j) {
            // B(t) as GetPointOnCurve works it out: (u u) P0 + ((2 u) t) P1 + (t t) P2.
            const float tt = static_cast<float>(first + j) / total;
            const float u = 1.f - tt;
            const float a = u * u;
            const float b = 2.f * u * tt;
            const float c = tt * tt;
            t[j] = tt;
            x[j] = a * p0.x + b * p1.x + c * p2.x;
            y[j] = a * p0.y + b * p1.y + c * p2.y;
            z[j] = a * p0.z + b * p1.z + c * p2.z;
        }
        // Step j runs from point j - 1 (the point before the batch for the first step).
        float px[kSize], py[kSize], pz[kSize];
        px[0] = before.x;
        py[0] = before.y;
        pz[0] = before.z;
        std::copy(x, x + kSize - 1, px + 1);
        std::copy(y, y + kSize - 1, py + 1);
        std::copy(z, z + kSize - 1, pz + 1);
        for (int j = 0; j < kSize; ++j) {
            // |previous - c| as the vector length does it: sqrt((dx dx + dy dy) + dz dz).
            const float dx = px[j] - x[j];
            const float dy = py[j] - y[j];
            const float dz = pz[j] - z[j];
            length[j] = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
};

}  // namespace

Vec3 CurvePath::GetPointOnCurve(float t) const {
    if (points.size() < 3) return Vec3(0.f);
    float u = 1.f - t;
    return u * u * points[0] + 2.f * u * t * points[1] + t * t * points[2];
}

Vec3 CurvePath::EvaluateCurveDerivative(float t) const {
    if (points.size() < 3) return Vec3(0.f);
    return 2.f * (1.f - t) * (points[1] - points[0]) + 2.f * t * (points[2] - points[1]);
}

double CurvePath::StepEstimate(const Vec3& p0, const Vec3& p1, const Vec3& p2, float resolution) {
    // The estimate uses the plain sum of the control points, so it grows with their distance
    // from the origin; the turns were tuned with it and the spacing does not depend on it.
    Vec3 sum = p0 + p1 + p2;
    float estimate = glm::length(p0 - sum) + glm::length(p2 - sum);
    return static_cast<double>(estimate * resolution * 10.f);
}

int CurvePath::StepCount() const {
    if (points.size() < 3) return 0;
    return CeilToInt(static_cast<float>(StepEstimate(points[0], points[1], points[2], resolution)));
}

void CurvePath::CalculateEvenlySpacedPoints() {
    if (points.size() < 3) return;
    evenlySpacedPoints = {points[0]};
    tangents = {engine::normalize(EvaluateCurveDerivative(0.f))};
    previousPoints = points[0];
    distanceSinceLastEvenPoint = 0.f;
    // Without a positive spacing the walk below would never stop emitting samples.
    if (!(spacing > 0.f)) return;

    // The walk is the bulk of building a road (thousands of steps per turn, millions on a
    // slide far from its origin). The curve points and step lengths do not depend on the
    // samples, so they are worked out for a batch of steps at a time, with the same operations
    // in the same order as one at a time, which gives the same floats; only the running distance
    // is summed step by step, and the point a sample is measured back to is looked up only
    // when a sample falls.
    const Vec3 p0 = points[0], p1 = points[1], p2 = points[2];
    const float step = spacing;
    float walked = distanceSinceLastEvenPoint;
    const int steps = StepCount();
    WalkBatch batch;
    Vec3 last = p0;  // the point of the step before the batch
    for (int64_t first = 1; first <= steps; first += WalkBatch::kSize) {
        const auto count = static_cast<int>(std::min<int64_t>(WalkBatch::kSize, steps - first + 1));
        batch.Fill(p0, p1, p2, static_cast<int>(first), steps, last);
        for (int j = 0; j < count; ++j) {
            walked += batch.length[j];
            if (!(walked >= step)) continue;  // also when the distance is not a number
            const Vec3 c(batch.x[j], batch.y[j], batch.z[j]);
            const float t = batch.t[j];
            Vec3 previous = j > 0 ? Vec3(batch.x[j - 1], batch.y[j - 1], batch.z[j - 1]) : last;
            do {
                const float overshoot = walked - step;
                const Vec3 q = c + engine::normalize(previous - c) * overshoot;
                evenlySpacedPoints.push_back(q);
                tangents.push_back(
                    engine::normalize(EvaluateCurveDerivative(t + overshoot / step)));
                walked = overshoot;
                previous = q;
            } while (walked >= step);
        }
        last = Vec3(batch.x[count - 1], batch.y[count - 1], batch.z[count - 1]);
    }
    previousPoints = last;
    distanceSinceLastEvenPoint = walked;
}

}  // namespace RoadCreator
