#pragma once
// A straight piece from P0 to P1, sampled at most one spacing apart, both ends included.

#include "track/road_creator/path.h"

namespace RoadCreator {

class LinearPath : public Path {
public:
    /// P0 + (P1 - P0) t, not clamped.
    engine::Vec3 GetPointAtTime(float t) const override;
    /// Replaces the samples; the tangents are appended to those of an earlier build.
    void CalculateEvenlySpacedPoints() override;
};

}  // namespace RoadCreator
