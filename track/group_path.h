#pragma once
// Road and slide segments: a few control points in the segment's local space become a centre
// line of samples half a unit apart (straight legs joined by rounded turns), a frame per
// sample, a road mesh, and the placing of the elements below the segment. The level runner
// asks for the point and heading at a fraction of the segment every frame.

#include "core/level_part.h"
#include "engine/float_curve.h"
#include "engine/mesh.h"
#include "track/road_creator/path.h"

#include <memory>
#include <vector>

class Element;

namespace RoadCreator {

/// What the plain and the slide segment share; the two differ only in their extra fields and
/// their entry and exit hooks.
class RoadSegment : public LevelPart {
public:
    /// Sample distance and curve resolution of every piece a segment creates.
    static constexpr float SPACING = 0.5f;
    static constexpr float RESOLUTION = 10.f;

    /// Builds the road, places the elements and sets them up.
    void Init() override;
    /// World position at fraction t, interpolated between samples at index t * (N - 1).
    engine::Vec3 GetPointAtTime(float t) override;
    /// World heading at fraction t; it looks about one sample ahead of GetPointAtTime.
    engine::Quat GetDirectionAtTime(float t) override;
    /// Number of samples times SPACING.
    float Length() override { return length; }
    engine::Vec3 EndPoint() override;
    engine::Vec3 OutDirection() override;
    bool IsAirLine() override { return false; }
    /// From the control points alone: the samples (each leg and the turns at its ends, rounded
    /// up) and the steps of the turns' curve walks.
    BuildCost EstimateBuildCost() const override;

    /// Rebuilds samples, tangents and length from the control points (none with fewer than
    /// two points: then everything keeps its value). Control points that would take more than
    /// MAX_PART_COST build nothing (logged): the segment is left without samples.
    void CalculateEvenlySpacedPoints();
    /// Samples, frames and mesh; the mesh goes to the mesh holder on this object.
    virtual void CreateRoad();
    /// Sets up the group elements and puts every element below the segment in its place.
    void RefreshElements();
    /// Builds the segment outside a run (content tools): the road, then the placing, without
    /// setting the elements up.
    void InitEditor();
    bool Initialized() const { return initialized; }

    const std::vector<engine::Vec3>& EvenlySpacedPoints() const { return evenlySpacedPoints; }
    const std::vector<engine::Vec3>& Tangents() const { return tangents; }
    /// Up vector per sample.
    const std::vector<engine::Vec3>& Normals() const { return normals; }
    /// Every piece ever created, in creation order (rebuilds add to it).
    const std::vector<std::unique_ptr<Path>>& Paths() const { return paths; }
    const std::vector<engine::Ref<Element>>& Elements() const { return elements; }
    /// The mesh of the last build, null before the first.
    const std::shared_ptr<engine::Mesh>& RoadMesh() const { return roadMesh; }

    void visitFields(engine::FieldVisitor& v) override;

    /// Control points in local space; two or more make a road.
    std::vector<engine::Vec3> points;
    /// Fraction of each leg, at either end, given to the turn at that corner.
    float turnCurvePercent = 0.2f;
    /// Depth of the road slab.
    float thickness = 5.f;
    engine::Ref<engine::MeshFilter> meshFilter;

protected:
    void onCreate() override;
    /// Half the width of the road mesh.
    virtual float MeshHalfWidth() { return Width(); }
    void visitSegmentFields(engine::FieldVisitor& v);

private:
    void AppendPiece(std::unique_ptr<Path> piece);
    engine::Vec3 UpAt(size_t index) const;

    std::vector<std::unique_ptr<Path>> paths;
    float length = 0.f;
    std::vector<engine::Vec3> evenlySpacedPoints;
    std::vector<engine::Vec3> tangents;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Ref<Element>> elements;
    std::shared_ptr<engine::Mesh> roadMesh;
    bool initialized = false;

    // Build and query scratch, kept between calls.
    engine::Vec3 leftPoint{0.f};
    engine::Vec3 rightPoint{0.f};
    bool startPoint = true;
    bool endPoint = false;
    engine::Vec3 currentDirection{0.f};
    float segmentLength = 0.f;
    float percentBetweenIndices = 0.f;
    int indexAtTime = 0;
};

/// The plain road segment.
class GroupPath : public RoadSegment {};

/// The slide segment: a height profile that can generate its control points, and entry and
/// exit hooks that tell the character it is sliding.
class GroupPath2 : public RoadSegment {
public:
    /// Number of control points and their distance along local +z when generated.
    static constexpr int CURVE_POINT_COUNT = 25;
    static constexpr float CURVE_POINT_STEP = 16.f;

    bool IsSlideLine() override { return true; }
    /// Whoosh, then the character is told it slides.
    void Enter() override;
    void Exit() override;

    /// Unless `offCurve`, replaces `points` by 25 points (0, curve(16 i), 16 i): a run of
    /// 384 units along local +z whose height follows the curve.
    void GeneratePointsFromCurve();

    void visitFields(engine::FieldVisitor& v) override;

    engine::FloatCurve curve;
    /// The control points are edited by hand and the curve is ignored.
    bool offCurve = false;

protected:
    /// The slide's own fields followed by the segment's, for kinds that extend the slide.
    void visitSlideFields(engine::FieldVisitor& v);
};

}  // namespace RoadCreator
