/*
 * Turns a segment's control points into a road and answers position and heading queries along it.
 * CreateRoad chains straight pieces and turns into one run of samples and tangents, then has
 * BuildRoadMesh add the mesh and an up vector per sample. RefreshElements comes after that, since
 * it places elements on the built segment. Samples, tangents and normals share one index and stay
 * in local space. The queries convert their result to world space and overwrite scratch members,
 * so calls on one segment must not overlap.
 */
#include "track/group_path.h"

#include "core/character.h"
#include "track/runner_notice.h"

#include "elements/element.h"
#include "engine/log.h"
#include "track/road_creator/curve_path.h"
#include "track/road_creator/linear_path.h"
#include "track/road_mesh.h"

#include <algorithm>

namespace RoadCreator {

using engine::Quat;
using engine::Vec3;

namespace {

/// clamp01 that also maps a fraction that is not a number to 0.
float clampFraction(float v) {
    // A comparison with NaN is false and so picks 0; std::clamp would hand the NaN on.
    return v > 0.f ? std::min(v, 1.f) : 0.f;
}

}  // namespace

void RoadSegment::onCreate() {
    meshFilter = gameObject().getComponent<engine::MeshFilter>();
}

void RoadSegment::visitFields(engine::FieldVisitor& v) {
    LevelPart::visitFields(v);
    visitSegmentFields(v);
}

// Kept apart from visitFields so that GroupPath2 can put its own fields before these without
// visiting the LevelPart fields twice.
void RoadSegment::visitSegmentFields(engine::FieldVisitor& v) {
    v.field("points", points);
    v.field("turnCurvePercent", turnCurvePercent);
    v.field("thickness", thickness);
}

void RoadSegment::AppendPiece(std::unique_ptr<Path> piece) {
    const auto& s = piece->EvenlyPoints();
    evenlySpacedPoints.insert(evenlySpacedPoints.end(), s.begin(), s.end());
    const auto& t = piece->Tangents();
    tangents.insert(tangents.end(), t.begin(), t.end());
    paths.push_back(std::move(piece));
    const size_t n = evenlySpacedPoints.size();
    if (n >= 2)
        currentDirection = engine::normalize(evenlySpacedPoints[n - 1] - evenlySpacedPoints[n - 2]);
}

BuildCost RoadSegment::EstimateBuildCost() const {
    BuildCost cost;
    if (points.size() < 2) return cost;
    const float p = engine::clamp01(turnCurvePercent);
    // A turn is no longer than the parts of the two legs it replaces, so a leg and its share
    // of the turns at both ends make at most (1 + 2p) times its length in samples; each of
    // its two pieces may add a sample at either end and start a spacing late.
    const double stretch = 1.0 + 2.0 * static_cast<double>(p);
    constexpr double kSlackPerLeg = 6.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3& from = points[i];
        const Vec3& to = points[i + 1];
        // One leg of 100 units with p = 0.2 counts 100 * 1.4 / 0.5 + 6 = 286 samples, where the
        // build makes 201: the share for turns is added even at a road's open ends.
        cost.samples +=
            static_cast<double>(glm::length(to - from)) * stretch / SPACING + kSlackPerLeg;
        if (i > 0)
            cost.curveSteps += CurvePath::StepEstimate(engine::lerp(from, points[i - 1], p), from,
                                                       engine::lerp(from, to, p), RESOLUTION);
    }
    return cost;
}

void RoadSegment::CalculateEvenlySpacedPoints() {
    if (points.size() < 2) return;
    evenlySpacedPoints.clear();
    tangents.clear();
    // BuildRoadMesh appends to this list, so up vectors left from an earlier build would no longer
    // match the sample indices.
    normals.clear();
    if (BuildCost cost = EstimateBuildCost(); !cost.within(MAX_PART_COST)) {
        engine::log::error(
            "Road segment '{}' would take about {:.0f} samples and {:.0f} curve steps, beyond the "
            "bound of {:.0f} and {:.0f}: it builds no road",
            gameObject().name(), cost.samples, cost.curveSteps, MAX_PART_COST.samples,
            MAX_PART_COST.curveSteps);
        // The old samples are already cleared here. Length 0 makes RefreshElements return early,
        // and the empty sample list makes CreateRoad stop before the mesh.
        length = 0.f;
        return;
    }
    const float p = engine::clamp01(turnCurvePercent);
    const size_t legs = points.size() - 1;
    for (size_t i = 0; i < legs; ++i) {
        const Vec3& from = points[i];
        const Vec3& to = points[i + 1];
        startPoint = i == 0;
        endPoint = i == legs - 1;
        // With points (0,0,0), (0,0,10), (10,0,10) and p = 0.2, the first straight ends at z = 8,
        // the turn starts at z = 8.5, bends around (0,0,10) and aims for (2,0,10).
        rightPoint = engine::lerp(from, to, p);
        if (!startPoint) {
            // Each piece starts one spacing beyond the last sample of the one before.
            leftPoint = evenlySpacedPoints.back() + currentDirection * SPACING;
            auto turn = std::make_unique<CurvePath>();
            turn->Create({leftPoint, from, rightPoint}, SPACING, RESOLUTION);
            AppendPiece(std::move(turn));
        }
        // A turn samples only whole spacings and drops the rest, so its last sample can lie short
        // of rightPoint. Going on from that sample keeps the joint one spacing wide.
        Vec3 straightStart =
            startPoint ? from : evenlySpacedPoints.back() + currentDirection * SPACING;
        Vec3 straightEnd = endPoint ? to : engine::lerp(to, from, p);
        auto straight = std::make_unique<LinearPath>();
        straight->Create({straightStart, straightEnd}, SPACING, RESOLUTION);
        AppendPiece(std::move(straight));
    }
    // Counts samples, not the gaps between them: a single 100 unit leg has 201 samples and a
    // length of 100.5.
    length = static_cast<float>(evenlySpacedPoints.size()) * SPACING;
}

void RoadSegment::CreateRoad() {
    CalculateEvenlySpacedPoints();
    if (!meshFilter) meshFilter = gameObject().getComponent<engine::MeshFilter>();
    // With fewer than two control points nothing was rebuilt, so frames and mesh stand too.
    if (points.size() < 2 || evenlySpacedPoints.empty()) return;
    // Fills normals as well as the mesh, one up vector per sample, which GetDirectionAtTime reads
    // through UpAt.
    roadMesh = BuildRoadMesh(evenlySpacedPoints, MeshHalfWidth(), thickness, normals);
    if (meshFilter) meshFilter->setSharedMesh(roadMesh);
}

void RoadSegment::RefreshElements() {
    if (Length() == 0.f) return;
    // Groups are set up before the search below, so the list holds the elements found under the
    // segment once that is done.
    for (GroupElement* group : gameObject().getComponentsInChildren<GroupElement>()) group->Init();
    elements.clear();
    for (Element* e : gameObject().getComponentsInChildren<Element>()) elements.emplace_back(e);
    for (const auto& e : elements)
        if (e) e->PlaceOn(*this);
}

// The order matters: the road exists before elements are placed, and each element is placed before
// its own Init. The initialized flag turns true only at the end, whereas InitEditor sets it before
// placing.
void RoadSegment::Init() {
    CreateRoad();
    RefreshElements();
    for (const auto& e : elements)
        if (e) e->Init();
    initialized = true;
}

void RoadSegment::InitEditor() {
    CreateRoad();
    initialized = true;
    RefreshElements();
}

Vec3 RoadSegment::GetPointAtTime(float t) {
    const size_t n = evenlySpacedPoints.size();
    if (n < 1) return Vec3(0.f);
    if (t == 1.f || n == 1) return transform().transformPoint(evenlySpacedPoints.back());
    // Five samples make four steps of 0.25, so t = 0.6 gives index 2 and 0.4 of the way to sample
    // 3. A NaN fraction ends at sample 0, because FloorToInt returns INT_MIN and both clamps then
    // give 0.
    segmentLength = 1.f / static_cast<float>(n - 1);
    // Clamped so that a fraction outside [0, 1] (or rounding just below 1) stays on the road.
    indexAtTime = std::clamp(FloorToInt(t / segmentLength), 0, static_cast<int>(n) - 2);
    percentBetweenIndices = (t - segmentLength * static_cast<float>(indexAtTime)) / segmentLength;
    const auto i = static_cast<size_t>(indexAtTime);
    Vec3 local = engine::lerp(evenlySpacedPoints[i], evenlySpacedPoints[i + 1],
                              clampFraction(percentBetweenIndices));
    return transform().transformPoint(local);
}

// Normals exist only after the mesh is built; until then the heading falls back to the plain up
// axis.
Vec3 RoadSegment::UpAt(size_t index) const {
    return index < normals.size() ? normals[index] : engine::kUp;
}

Quat RoadSegment::GetDirectionAtTime(float t) {
    const size_t n = tangents.size();
    const Quat rotation = transform().rotation();
    if (n == 0) return rotation;
    if (n == 1) return engine::lookRotation(rotation * tangents[0], rotation * UpAt(0));
    // Divides by n, not n - 1, and rounds up, which gives the look ahead. With ten tangents, t =
    // 0.25 gives index 3 and fraction 0.5, so tangent 3.5, while the position is at sample 2.25.
    // The clamps make t = 0 read tangent 1 and t = 1 the last one.
    segmentLength = 1.f / static_cast<float>(n);
    indexAtTime = std::clamp(CeilToInt(t / segmentLength), 0, static_cast<int>(n) - 2);
    percentBetweenIndices =
        (t - segmentLength * static_cast<float>(indexAtTime - 1)) / segmentLength;
    const float c = clampFraction(percentBetweenIndices);
    const auto i = static_cast<size_t>(indexAtTime);
    Vec3 forward = engine::lerp(tangents[i], tangents[i + 1], c);
    Vec3 up = engine::lerp(UpAt(i), UpAt(i + 1), c);
    return engine::lookRotation(rotation * forward, rotation * up);
}

// Uses the last control point, not the last sample, so it needs no build.
Vec3 RoadSegment::EndPoint() {
    Vec3 last = points.empty() ? Vec3(0.f) : points.back();
    return transform().transformPoint(last);
}

// Heading of the last leg, taken from the control points alone. With fewer than two points it is
// the fixed forward axis, whatever the segment's rotation.
Vec3 RoadSegment::OutDirection() {
    if (points.size() < 2) return engine::kForward;
    const engine::Transform& t = transform();
    return engine::normalize(t.transformDirection(points[points.size() - 1]) -
                             t.transformDirection(points[points.size() - 2]));
}

void GroupPath2::visitFields(engine::FieldVisitor& v) {
    // Calls LevelPart directly, because visitSlideFields already ends with the segment's fields
    // and RoadSegment::visitFields would visit them a second time.
    LevelPart::visitFields(v);
    visitSlideFields(v);
}

void GroupPath2::visitSlideFields(engine::FieldVisitor& v) {
    v.field("curve", curve);
    v.field("offCurve", offCurve);
    visitSegmentFields(v);
}

void GroupPath2::GeneratePointsFromCurve() {
    if (offCurve) return;
    points.resize(CURVE_POINT_COUNT);
    for (int i = 0; i < CURVE_POINT_COUNT; ++i) {
        // The curve is evaluated at the distance in units, not at a fraction: point 3 is (0,
        // curve(48), 48). Only the control points change here; the road follows at the next
        // CreateRoad.
        float z = CURVE_POINT_STEP * static_cast<float>(i);
        points[static_cast<size_t>(i)] = Vec3(0.f, curve.Evaluate(z), z);
    }
}

ENGINE_REGISTER_COMPONENT(GroupPath, "GroupPath");
ENGINE_REGISTER_COMPONENT(GroupPath2, "GroupPath2");

}  // namespace RoadCreator

namespace RoadCreator {

void GroupPath2::Enter() {
    track::PlayEntrySound();
    if (Character* c = track::RunningCharacter()) c->ToggleInSlideLine(true);
}

void GroupPath2::Exit() {
    if (Character* c = track::RunningCharacter()) c->ToggleInSlideLine(false);
}

}  // namespace RoadCreator
