#include "track/road_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace RoadCreator {

using engine::Vec2;
using engine::Vec3;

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

constexpr uint32_t kTopTemplate[6] = {0, 8, 1, 1, 8, 9};
constexpr uint32_t kWallTemplate[12] = {4, 6, 14, 12, 4, 14, 5, 15, 7, 13, 15, 5};

// The road is worked out a batch of samples at a time, one array per component, with the
// operations of FrameAt and of the corners in the same order as one sample at a time: the
// compiler then does several samples in each instruction, and every bit comes out the same.
constexpr size_t kBatch = 32;

struct Lanes {
    float x[kBatch];
    float y[kBatch];
    float z[kBatch];
};

/// `value` with only the bits of `keep` (the web build's library has no std::bit_cast; the
/// compiler makes the copies plain register moves).
float Masked(float value, uint32_t keep) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= keep;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

/// engine::normalize, lane by lane. A short vector's zero is made by masking the quotient's
/// bits rather than by a branch, which would keep the loop from being vectorised.
void NormaliseLanes(const Lanes& __restrict v, Lanes& __restrict out) {
    for (size_t j = 0; j < kBatch; ++j) {
        const float len = std::sqrt(v.x[j] * v.x[j] + v.y[j] * v.y[j] + v.z[j] * v.z[j]);
        const uint32_t keep = len > 1e-5f ? ~0u : 0u;
        out.x[j] = Masked(v.x[j] / len, keep);
        out.y[j] = Masked(v.y[j] / len, keep);
        out.z[j] = Masked(v.z[j] / len, keep);
    }
}

/// The smaller of two values as glm::min folds them in order: the earlier one on a tie (a
/// zero keeps its sign), and a value that is not a number is passed over.
inline float EarlierMin(float earlier, float later) {
    return (later < earlier || earlier != earlier) ? later : earlier;
}
inline float EarlierMax(float earlier, float later) {
    return (earlier < later || earlier != earlier) ? later : earlier;
}

struct Batch {
    Lanes at, forward, side, up;
    Lanes left, right, leftLow, rightLow;
    Lanes lowest, highest;  // of each sample's four corners
    Vec3 positions[8 * kBatch];
    Vec3 normals[8 * kBatch];
    Vec2 uv[8 * kBatch];

    /// Samples first .. first + count - 1 of s (count at most kBatch); lanes past them hold
    /// zeros and come out as zeros.
    void Work(const Vec3* s, size_t n, size_t first, size_t count, float w, float thickness) {
        Lanes& along = up;  // free until the up vectors are worked out
        for (size_t j = 0; j < kBatch; ++j) {
            Vec3 a(0.f), p(0.f);
            if (j < count) {
                const size_t i = first + j;
                p = s[i];
                if (i + 1 < n) a += s[i + 1] - s[i];
                if (i > 0) a += s[i] - s[i - 1];
            }
            at.x[j] = p.x;
            at.y[j] = p.y;
            at.z[j] = p.z;
            along.x[j] = a.x;
            along.y[j] = a.y;
            along.z[j] = a.z;
        }
        NormaliseLanes(along, forward);
        Lanes& across = left;  // free until the corners are worked out
        for (size_t j = 0; j < kBatch; ++j) {
            // engine::cross(forward, kUp), written out with kUp's components.
            across.x[j] = forward.y[j] * 0.f - forward.z[j] * 1.f;
            across.y[j] = forward.z[j] * 0.f - forward.x[j] * 0.f;
            across.z[j] = forward.x[j] * 1.f - forward.y[j] * 0.f;
        }
        NormaliseLanes(across, side);
        for (size_t j = 0; j < kBatch; ++j) {
            // engine::cross(side, forward).
            across.x[j] = side.y[j] * forward.z[j] - side.z[j] * forward.y[j];
            across.y[j] = side.z[j] * forward.x[j] - side.x[j] * forward.z[j];
            across.z[j] = side.x[j] * forward.y[j] - side.y[j] * forward.x[j];
        }
        NormaliseLanes(across, up);
        Corners(at.x, side.x, up.x, left.x, right.x, leftLow.x, rightLow.x, lowest.x, highest.x,
                w, thickness);
        Corners(at.y, side.y, up.y, left.y, right.y, leftLow.y, rightLow.y, lowest.y, highest.y,
                w, thickness);
        Corners(at.z, side.z, up.z, left.z, right.z, leftLow.z, rightLow.z, lowest.z, highest.z,
                w, thickness);
    }

    /// One component of the corners: left = at + side * w, right = at - side * w, and the low
    /// ones up * thickness below them; with the least and greatest of the four, in that order.
    static void Corners(const float* __restrict at, const float* __restrict side,
                        const float* __restrict up, float* __restrict left,
                        float* __restrict right, float* __restrict leftLow,
                        float* __restrict rightLow, float* __restrict lowest,
                        float* __restrict highest, float w, float thickness) {
        for (size_t j = 0; j < kBatch; ++j) {
            const float l = at[j] + side[j] * w;
            const float r = at[j] - side[j] * w;
            const float depth = up[j] * thickness;
            const float ll = l - depth;
            const float rl = r - depth;
            left[j] = l;
            right[j] = r;
            leftLow[j] = ll;
            rightLow[j] = rl;
            lowest[j] = EarlierMin(EarlierMin(l, r), EarlierMin(ll, rl));
            highest[j] = EarlierMax(EarlierMax(l, r), EarlierMax(ll, rl));
        }
    }

    /// Lane j's vertices and their normals and texture coordinates, into the staging arrays.
    void Stage(size_t j, float v) {
        const Vec3 l(left.x[j], left.y[j], left.z[j]);
        const Vec3 r(right.x[j], right.y[j], right.z[j]);
        const Vec3 ll(leftLow.x[j], leftLow.y[j], leftLow.z[j]);
        const Vec3 rl(rightLow.x[j], rightLow.y[j], rightLow.z[j]);
        const Vec3 s(side.x[j], side.y[j], side.z[j]);
        const Vec3 u(up.x[j], up.y[j], up.z[j]);
        Vec3* p = positions + 8 * j;
        p[0] = l;
        p[1] = r;
        p[2] = ll;
        p[3] = rl;
        p[4] = l;
        p[5] = r;
        p[6] = ll;
        p[7] = rl;
        Vec3* q = normals + 8 * j;
        q[0] = u;
        q[1] = u;
        q[2] = -u;
        q[3] = -u;
        q[4] = s;
        q[5] = -s;
        q[6] = s;
        q[7] = -s;
        Vec2* t = uv + 8 * j;
        t[0] = Vec2(0.f, v);
        t[1] = Vec2(1.f, v);
        for (size_t k = 2; k < 8; ++k) t[k] = Vec2(0.f);
    }
};

}  // namespace

std::shared_ptr<engine::Mesh> BuildRoadMesh(const std::vector<Vec3>& samples, float halfWidth,
                                            float thickness, std::vector<Vec3>& ups) {
    const size_t n = samples.size();
    if (n == 0) return nullptr;
    const float w = std::abs(halfWidth);
    const size_t vertexCount = 8 * n + 4;

    auto mesh = std::make_shared<engine::Mesh>();
    // Each batch is staged and then appended: filling the lists first would write them twice.
    mesh->vertices.reserve(vertexCount);
    mesh->normals.reserve(vertexCount);
    mesh->uv.reserve(vertexCount);
    mesh->setSubMeshCount(3);
    std::vector<uint32_t>& top = mesh->subMeshes[0];
    std::vector<uint32_t>& walls = mesh->subMeshes[1];
    top.resize(6 * n);
    walls.resize(12 * (n - 1));
    ups.reserve(ups.size() + n);

    uint32_t* topOut = top.data();
    uint32_t* wallOut = walls.data();
    const float invN = 1.f / static_cast<float>(n);
    // The box around the vertices as Mesh::recalculateBounds fits it, folded in the order of
    // the vertices: every vertex is one of its sample's four corners, so those alone count.
    Vec3 lo(0.f), hi(0.f);

    Batch batch;
    for (size_t first = 0; first < n; first += kBatch) {
        const size_t count = std::min(kBatch, n - first);
        batch.Work(samples.data(), n, first, count, w, thickness);
        if (first == 0) {
            lo = Vec3(batch.left.x[0], batch.left.y[0], batch.left.z[0]);
            hi = lo;
        }
        for (size_t j = 0; j < count; ++j) {
            const size_t i = first + j;
            lo = glm::min(lo, Vec3(batch.lowest.x[j], batch.lowest.y[j], batch.lowest.z[j]));
            hi = glm::max(hi, Vec3(batch.highest.x[j], batch.highest.y[j], batch.highest.z[j]));
            ups.emplace_back(batch.up.x[j], batch.up.y[j], batch.up.z[j]);
            batch.Stage(j, static_cast<float>(i) * invN);
            if (i + 1 < n) {
                const auto base = static_cast<uint32_t>(8 * i);
                for (uint32_t k : kTopTemplate) *topOut++ = base + k;
                for (uint32_t k : kWallTemplate) *wallOut++ = base + k;
            }
        }
        mesh->vertices.insert(mesh->vertices.end(), batch.positions, batch.positions + 8 * count);
        mesh->normals.insert(mesh->normals.end(), batch.normals, batch.normals + 8 * count);
        mesh->uv.insert(mesh->uv.end(), batch.uv, batch.uv + 8 * count);
    }

    // Start cap: copies of sample 0's corners, facing along the first step.
    std::vector<Vec3>& pos = mesh->vertices;
    for (size_t k = 0; k < 4; ++k) pos.push_back(pos[k]);
    const Vec3 capNormal = engine::normalize(pos[8] - pos[0]);
    mesh->normals.insert(mesh->normals.end(), 4, capNormal);
    mesh->uv.insert(mesh->uv.end(), 4, Vec2(0.f));
    const auto cap = static_cast<uint32_t>(8 * n);
    const uint32_t capIndices[6] = {cap, cap + 1, cap + 2, cap + 1, cap + 3, cap + 2};
    for (uint32_t k : capIndices) *topOut++ = k;

    mesh->bounds.center = (lo + hi) * 0.5f;
    mesh->bounds.extents = (hi - lo) * 0.5f;
    return mesh;
}

}  // namespace RoadCreator
