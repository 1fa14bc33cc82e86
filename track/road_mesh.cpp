/*
 * Builds the slab in one loop over the samples: FrameAt gives the axes, eight vertices are placed
 * around the sample, and index templates join them to the next sample's eight. The start cap is
 * added last from copies of the first corners.
 */
#include "track/road_mesh.h"

#include <cmath>
#include <cstdint>

namespace RoadCreator {

using engine::Vec2;
using engine::Vec3;

// Inner samples add the steps on both sides, so the longer step weighs more. Travel along +z gives
// side -x and up +y.
SampleFrame FrameAt(const std::vector<Vec3>& s, size_t i) {
    Vec3 along(0.f);
    if (i + 1 < s.size()) along += s[i + 1] - s[i];
    if (i > 0) along += s[i] - s[i - 1];
    SampleFrame f;
    f.forward = engine::normalize(along);
    f.side = engine::normalize(engine::cross(f.forward, engine::kUp));
    f.up = engine::normalize(engine::cross(f.side, f.forward));
    return f;
}

namespace {

// Offsets from a sample's first vertex; 8 and above belong to the next sample, so the last sample
// emits no triangles.
constexpr uint32_t kTopTemplate[6] = {0, 8, 1, 1, 8, 9};
constexpr uint32_t kWallTemplate[12] = {4, 6, 14, 12, 4, 14, 5, 15, 7, 13, 15, 5};

}  // namespace

std::shared_ptr<engine::Mesh> BuildRoadMesh(const std::vector<Vec3>& samples, float halfWidth,
                                            float thickness, std::vector<Vec3>& ups) {
    const size_t n = samples.size();
    if (n == 0) return nullptr;
    const float w = std::abs(halfWidth);
    // Corners are doubled because top and walls need different normals. Three samples give 28
    // vertices, 18 top indices (two quads and the cap) and 24 wall indices.
    const size_t vertexCount = 8 * n + 4;

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices.resize(vertexCount);
    mesh->normals.resize(vertexCount);
    mesh->uv.resize(vertexCount);
    mesh->setSubMeshCount(3);
    std::vector<uint32_t>& top = mesh->subMeshes[0];
    std::vector<uint32_t>& walls = mesh->subMeshes[1];
    top.resize(6 * n);
    walls.resize(12 * (n - 1));
    // Appends, so a caller that rebuilds must clear the list first.
    ups.reserve(ups.size() + n);

    Vec3* pos = mesh->vertices.data();
    Vec3* nrm = mesh->normals.data();
    Vec2* uv = mesh->uv.data();
    uint32_t* topOut = top.data();
    uint32_t* wallOut = walls.data();
    const float invN = 1.f / static_cast<float>(n);

    for (size_t i = 0; i < n; ++i) {
        const SampleFrame f = FrameAt(samples, i);
        ups.push_back(f.up);

        const Vec3 left = samples[i] + f.side * w;
        const Vec3 right = samples[i] - f.side * w;
        const Vec3 depth = f.up * thickness;
        const size_t b = 8 * i;
        pos[b + 0] = left;
        pos[b + 1] = right;
        pos[b + 2] = left - depth;
        pos[b + 3] = right - depth;
        pos[b + 4] = left;
        pos[b + 5] = right;
        pos[b + 6] = left - depth;
        pos[b + 7] = right - depth;
        nrm[b + 0] = f.up;
        nrm[b + 1] = f.up;
        nrm[b + 2] = -f.up;
        nrm[b + 3] = -f.up;
        nrm[b + 4] = f.side;
        nrm[b + 5] = -f.side;
        nrm[b + 6] = f.side;
        nrm[b + 7] = -f.side;
        // Runs from 0 to (n - 1) / n: four samples get 0, 0.25, 0.5 and 0.75.
        const float v = static_cast<float>(i) * invN;
        uv[b + 0] = Vec2(0.f, v);
        uv[b + 1] = Vec2(1.f, v);
        for (size_t k = 2; k < 8; ++k) uv[b + k] = Vec2(0.f);

        if (i + 1 < n) {
            const auto base = static_cast<uint32_t>(b);
            for (uint32_t k : kTopTemplate) *topOut++ = base + k;
            for (uint32_t k : kWallTemplate) *wallOut++ = base + k;
        }
    }

    // Start cap: copies of sample 0's corners, facing along the first step.
    const size_t c = 8 * n;
    for (size_t k = 0; k < 4; ++k) pos[c + k] = pos[k];
    // With one sample, pos[8] is the cap's own first vertex, still in range, and the difference is
    // zero.
    const Vec3 capNormal = engine::normalize(pos[8] - pos[0]);
    for (size_t k = 0; k < 4; ++k) {
        nrm[c + k] = capNormal;
        uv[c + k] = Vec2(0.f);
    }
    const auto cap = static_cast<uint32_t>(c);
    const uint32_t capIndices[6] = {cap, cap + 1, cap + 2, cap + 1, cap + 3, cap + 2};
    for (uint32_t k : capIndices) *topOut++ = k;

    mesh->recalculateBounds();
    return mesh;
}

}  // namespace RoadCreator
