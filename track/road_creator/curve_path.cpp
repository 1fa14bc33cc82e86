#include "track/road_creator/curve_path.h"

#include <algorithm>
#include <cstdint>

#include <emmintrin.h>

namespace RoadCreator {

using engine::Vec3;

namespace {

/// Points of the walk and the length of each step to them, for a run of steps.
struct WalkBatch {
    static constexpr int kSize = 64;
    alignas(16) float t[kSize];
    alignas(16) float x[kSize];
    alignas(16) float y[kSize];
    alignas(16) float z[kSize];
    alignas(16) float length[kSize];

    /// Steps first .. first + count - 1 of `steps`; `before` is the point of step first - 1.
    void Fill(const Vec3& p0, const Vec3& p1, const Vec3& p2, int first, int count, int steps,
              const Vec3& before) {
        const __m128 total = _mm_set1_ps(static_cast<float>(steps));
        const __m128 one = _mm_set1_ps(1.f);
        const __m128 two = _mm_set1_ps(2.f);
        for (int j = 0; j < count; j += 4) {
            const __m128i index =
                _mm_add_epi32(_mm_set1_epi32(first + j), _mm_setr_epi32(0, 1, 2, 3));
            const __m128 tt = _mm_div_ps(_mm_cvtepi32_ps(index), total);
            const __m128 u = _mm_sub_ps(one, tt);
            const __m128 a = _mm_mul_ps(u, u);
            const __m128 b = _mm_mul_ps(_mm_mul_ps(two, u), tt);
            const __m128 c = _mm_mul_ps(tt, tt);
            auto axis = [&](float q0, float q1, float q2) {
                return _mm_add_ps(
                    _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(q0)), _mm_mul_ps(b, _mm_set1_ps(q1))),
                    _mm_mul_ps(c, _mm_set1_ps(q2)));
            };
            _mm_store_ps(t + j, tt);
            _mm_store_ps(x + j, axis(p0.x, p1.x, p2.x));
            _mm_store_ps(y + j, axis(p0.y, p1.y, p2.y));
            _mm_store_ps(z + j, axis(p0.z, p1.z, p2.z));
        }
        // Step j runs from point j - 1 (the point before the batch for the first step).
        float px[kSize + 4], py[kSize + 4], pz[kSize + 4];
        px[0] = before.x;
        py[0] = before.y;
        pz[0] = before.z;
        std::copy(x, x + kSize, px + 1);
        std::copy(y, y + kSize, py + 1);
        std::copy(z, z + kSize, pz + 1);
        for (int j = 0; j < count; j += 4) {
            const __m128 dx = _mm_sub_ps(_mm_loadu_ps(px + j), _mm_load_ps(x + j));
            const __m128 dy = _mm_sub_ps(_mm_loadu_ps(py + j), _mm_load_ps(y + j));
            const __m128 dz = _mm_sub_ps(_mm_loadu_ps(pz + j), _mm_load_ps(z + j));
            const __m128 dot =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
            _mm_store_ps(length + j, _mm_sqrt_ps(dot));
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
    // samples, so they are worked out four at a time in a batch, with the same operations in
    // the same order as one at a time, which gives the same floats; only the running distance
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
        batch.Fill(p0, p1, p2, static_cast<int>(first), count, steps, last);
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
