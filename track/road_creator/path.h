#pragma once
// Path pieces: a few control points turned into samples a fixed distance apart, with a unit
// tangent per sample. Road segments chain straight pieces and rounded turns into one road.
// Everything is in the local space of the segment that owns the piece.

#include "engine/math.h"

#include <vector>

namespace RoadCreator {

/// Rounds up to an integer the way the content tools always have: a result that does not fit
/// in 32 bits (infinity, not a number) becomes the smallest 32-bit integer.
int CeilToInt(float value);
/// Rounds down, with the same rule for results that do not fit.
int FloorToInt(float value);

class Path {
public:
    virtual ~Path() = default;

    /// Point at curve parameter t (not clamped).
    virtual engine::Vec3 GetPointAtTime(float t) const = 0;
    /// Fills the samples and tangents from `points`, `spacing` and `resolution`.
    virtual void CalculateEvenlySpacedPoints() = 0;
    /// Stores the arguments, then samples the piece.
    virtual void Create(const std::vector<engine::Vec3>& points, float spacing, float resolution);

    const std::vector<engine::Vec3>& EvenlyPoints() const { return evenlySpacedPoints; }
    const std::vector<engine::Vec3>& Tangents() const { return tangents; }
    /// Kept for the piece's contract; the pieces leave it empty, since road segments derive
    /// their own up vectors when they build the mesh.
    const std::vector<engine::Vec3>& Normals() const { return normals; }

    float spacing = 0.2f;
    float resolution = 1.f;
    std::vector<engine::Vec3> points{engine::Vec3(0.f), engine::Vec3(0.f)};

protected:
    std::vector<engine::Vec3> evenlySpacedPoints;
    std::vector<engine::Vec3> tangents;
    std::vector<engine::Vec3> normals;
};

}  // namespace RoadCreator
