#pragma once
// The road surface of a segment: a slab along the centre-line samples, `halfWidth` to each
// side and `thickness` deep, with a top, two side walls and a cap across its start. Built in
// the segment's local space in one pass that also yields each sample's frame.

#include "engine/math.h"
#include "engine/mesh.h"

#include <memory>
#include <vector>

namespace RoadCreator {

/// The axes of the road at one sample; side points to the left of the direction of travel.
struct SampleFrame {
    engine::Vec3 forward;
    engine::Vec3 side;
    engine::Vec3 up;
};

/// Frame of sample i from its neighbours (one neighbour at either end).
SampleFrame FrameAt(const std::vector<engine::Vec3>& samples, size_t i);

/// 8 vertices per sample plus 4 for the start cap; sub-mesh 0 is the top and the cap, 1 the
/// walls, 2 draws nothing. Each sample's up vector is appended to `ups`. Needs one sample or
/// more; with none it returns null and appends nothing.
std::shared_ptr<engine::Mesh> BuildRoadMesh(const std::vector<engine::Vec3>& samples,
                                            float halfWidth, float thickness,
                                            std::vector<engine::Vec3>& ups);

}  // namespace RoadCreator
