#include "track/road_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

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

// The road is worked out a batch of samples at a time, one array per component, with the
// operations of FrameAt and of the corners in the same order as one sample at a time: the
// compiler then does several samples in each instruction, and every bit comes out the same.
constexpr size_t kBatch = 16;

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

/// The smaller and the greater of a running extreme and a value, passing over a value that is
/// not a number (as glm::min and glm::max do); a tie keeps the running one.
inline float Least(float running, float value) {
    return value < running ? value : running;
}
inline float Greatest(float running, float value) {
    return running < value ? value : running;
}

struct Batch {
    Lanes at, forward, side, up;
    Lanes left, right, leftLow, rightLow;
    // The least and greatest corners seen in each lane so far, batch after batch.
    Lanes least = Filled(std::numeric_limits<float>::infinity());
    Lanes greatest = Filled(-std::numeric_limits<float>::infinity());

    static Lanes Filled(float value) {
        Lanes l;
        std::fill(std::begin(l.x), std::end(l.x), value);
        std::fill(std::begin(l.y), std::end(l.y), value);
        std::fill(std::begin(l.z), std::end(l.z), value);
        return l;
    }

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
        Corners(at.x, side.x, up.x, left.x, right.x, leftLow.x, rightLow.x, w, thickness);
        Corners(at.y, side.y, up.y, left.y, right.y, leftLow.y, rightLow.y, w, thickness);
        Corners(at.z, side.z, up.z, left.z, right.z, leftLow.z, rightLow.z, w, thickness);
        Widen(left.x, right.x, leftLow.x, rightLow.x, least.x, greatest.x, count);
        Widen(left.y, right.y, leftLow.y, rightLow.y, least.y, greatest.y, count);
        Widen(left.z, right.z, leftLow.z, rightLow.z, least.z, greatest.z, count);
    }

    /// One component of the corners: left = at + side * w, right = at - side * w, and the low
    /// ones up * thickness below them.
    static void Corners(const float* __restrict at, const float* __restrict side,
                        const float* __restrict up, float* __restrict left,
                        float* __restrict right, float* __restrict leftLow,
                        float* __restrict rightLow, float w, float thickness) {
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
        }
    }

    /// One component of the running extremes, over the first `count` lanes' corners.
    static void Widen(const float* __restrict left, const float* __restrict right,
                      const float* __restrict leftLow, const float* __restrict rightLow,
                      float* __restrict least, float* __restrict greatest, size_t count) {
        for (size_t j = 0; j < count; ++j) {
            least[j] = Least(Least(Least(Least(least[j], left[j]), right[j]), leftLow[j]),
                             rightLow[j]);
            greatest[j] = Greatest(
                Greatest(Greatest(Greatest(greatest[j], left[j]), right[j]), leftLow[j]),
                rightLow[j]);
        }
    }

};

// Four floats or indices as one value of GCC's and Clang's vector extensions: each is moved
// with one 16-byte load or store, and shuffles put the lanes' components into vertex order.
typedef float F4 __attribute__((vector_size(16)));
typedef uint32_t U4 __attribute__((vector_size(16)));

F4 Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
void Store(void* to, V v) {
    std::memcpy(to, &v, sizeof v);
}

/// The four rows of the matrix whose columns are a, b, c and d: row k is (a[k], b[k], c[k], d[k]).
void Transpose(F4 a, F4 b, F4 c, F4 d, F4 rows[4]) {
    const F4 ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const F4 ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const F4 cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const F4 cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    rows[0] = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
    rows[1] = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
    rows[2] = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
    rows[3] = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

// A sample's top triangles and walls from its first vertex on. The top's two triangles are
// written as eight indices: the last two are the next sample's (or the cap's) to overwrite.
constexpr U4 kTopFirst = {0, 8, 1, 1};
constexpr U4 kTopLast = {8, 9, 0, 0};
constexpr U4 kWalls[3] = {{4, 6, 14, 12}, {4, 14, 5, 15}, {7, 13, 15, 5}};

/// Where a batch's vertices and up vectors are staged before they are appended to the mesh
/// (resizing the lists first would write them twice, element by element), and the index
/// lists, which are written in place.
struct Staging {
    Vec3 positions[8 * kBatch];
    Vec3 normals[8 * kBatch];
    Vec2 uv[8 * kBatch] = {};  // only each sample's first two are not zero
    Vec3 ups[kBatch + 1];      // room for the last one's whole store
    uint32_t* top;
    uint32_t* walls;
};

/// Writes lanes j .. j + 3 of the batch (j a multiple of four) as samples first + j on, of
/// which `valid` (1 to 4) are real: per sample the corners, left, right, left low, right low,
/// twice (the top and the walls), normals up, up, down, down, side, -side, side, -side.
void WriteQuad(const Batch& b, size_t j, size_t valid, size_t first, size_t n, float invN,
               Staging& out) {
    F4 a[4], m[4], c[4], u[4], s[4];
    // Twelve floats per sample: left, right, left low, right low.
    Transpose(Load(b.left.x + j), Load(b.left.y + j), Load(b.left.z + j), Load(b.right.x + j),
              a);
    Transpose(Load(b.right.y + j), Load(b.right.z + j), Load(b.leftLow.x + j),
              Load(b.leftLow.y + j), m);
    Transpose(Load(b.leftLow.z + j), Load(b.rightLow.x + j), Load(b.rightLow.y + j),
              Load(b.rightLow.z + j), c);
    const F4 zero = {0.f, 0.f, 0.f, 0.f};
    Transpose(Load(b.up.x + j), Load(b.up.y + j), Load(b.up.z + j), zero, u);
    Transpose(Load(b.side.x + j), Load(b.side.y + j), Load(b.side.z + j), zero, s);
    for (size_t k = 0; k < 4; ++k) {
        if (k == valid) break;
        const size_t lane = j + k, i = first + lane;
        char* p = reinterpret_cast<char*>(out.positions + 8 * lane);
        for (size_t copy = 0; copy < 2; ++copy, p += 48) {
            Store(p, a[k]);
            Store(p + 16, m[k]);
            Store(p + 32, c[k]);
        }
        const F4 up = u[k], down = -u[k], side = s[k], other = -s[k];
        char* q = reinterpret_cast<char*>(out.normals + 8 * lane);
        Store(q, __builtin_shufflevector(up, up, 0, 1, 2, 0));
        Store(q + 16, __builtin_shufflevector(up, down, 1, 2, 4, 5));
        Store(q + 32, __builtin_shufflevector(down, down, 2, 0, 1, 2));
        Store(q + 48, __builtin_shufflevector(side, other, 0, 1, 2, 4));
        Store(q + 64, __builtin_shufflevector(side, other, 5, 6, 0, 1));
        Store(q + 80, __builtin_shufflevector(side, other, 2, 4, 5, 6));
        const float v = static_cast<float>(i) * invN;
        Store(out.uv + 8 * lane, F4{0.f, v, 1.f, v});
        // The up vectors lie side by side: a whole store spills into the next one, which is
        // written after it.
        Store(out.ups + lane, up);
        if (i + 1 < n) {
            const U4 base = U4{0, 0, 0, 0} + static_cast<uint32_t>(8 * i);
            Store(out.top + 6 * i, base + kTopFirst);
            Store(out.top + 6 * i + 4, base + kTopLast);
            for (size_t w = 0; w < 3; ++w) Store(out.walls + 12 * i + 4 * w, base + kWalls[w]);
        }
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> BuildRoadMesh(const std::vector<Vec3>& samples, float halfWidth,
                                            float thickness, std::vector<Vec3>& ups) {
    const size_t n = samples.size();
    if (n == 0) return nullptr;
    const float w = std::abs(halfWidth);
    const size_t vertexCount = 8 * n + 4;

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices.reserve(vertexCount);
    mesh->normals.reserve(vertexCount);
    mesh->uv.reserve(vertexCount);
    mesh->setSubMeshCount(3);
    std::vector<uint32_t>& top = mesh->subMeshes[0];
    top.resize(6 * n);
    mesh->subMeshes[1].resize(12 * (n - 1));
    ups.reserve(ups.size() + n);

    const float invN = 1.f / static_cast<float>(n);

    Batch batch;
    Staging staging;
    staging.top = top.data();
    staging.walls = mesh->subMeshes[1].data();
    for (size_t first = 0; first < n; first += kBatch) {
        const size_t count = std::min(kBatch, n - first);
        batch.Work(samples.data(), n, first, count, w, thickness);
        for (size_t j = 0; j < count; j += 4)
            WriteQuad(batch, j, std::min<size_t>(4, count - j), first, n, invN, staging);
        const Staging& st = staging;
        mesh->vertices.insert(mesh->vertices.end(), st.positions, st.positions + 8 * count);
        mesh->normals.insert(mesh->normals.end(), st.normals, st.normals + 8 * count);
        mesh->uv.insert(mesh->uv.end(), st.uv, st.uv + 8 * count);
        ups.insert(ups.end(), st.ups, st.ups + count);
    }

    // Start cap: copies of sample 0's corners, facing along the first step.
    std::vector<Vec3>& pos = mesh->vertices;
    for (size_t k = 0; k < 4; ++k) pos.push_back(pos[k]);
    const Vec3 capNormal = engine::normalize(pos[8] - pos[0]);
    mesh->normals.insert(mesh->normals.end(), 4, capNormal);
    mesh->uv.insert(mesh->uv.end(), 4, Vec2(0.f));
    const auto cap = static_cast<uint32_t>(8 * n);
    const uint32_t capIndices[6] = {cap, cap + 1, cap + 2, cap + 1, cap + 3, cap + 2};
    std::memcpy(top.data() + 6 * (n - 1), capIndices, sizeof capIndices);

    // The box around the vertices as Mesh::recalculateBounds fits it, folding them in order
    // from the first with glm::min and glm::max: every vertex is one of its sample's four
    // corners, so those alone count. The first vertex stays if it is not a number. Zeros of
    // either sign tie, so the lanes may keep another zero than the in-order fold; that can
    // only happen at one end of the box while the other is not zero, and there the sign is
    // lost in the centre and extents. Where every corner is zero, lane 0 starts with the
    // first vertex and keeps it.
    Vec3 lo(0.f), hi(0.f);
    for (int c = 0; c < 3; ++c) {
        const float* least = c == 0 ? batch.least.x : c == 1 ? batch.least.y : batch.least.z;
        const float* greatest =
            c == 0 ? batch.greatest.x : c == 1 ? batch.greatest.y : batch.greatest.z;
        float low = least[0], high = greatest[0];
        for (size_t j = 1; j < kBatch; ++j) {
            low = Least(low, least[j]);
            high = Greatest(high, greatest[j]);
        }
        const float first = pos[0][c];
        lo[c] = first != first ? first : low;
        hi[c] = first != first ? first : high;
    }
    mesh->bounds.center = (lo + hi) * 0.5f;
    mesh->bounds.extents = (hi - lo) * 0.5f;
    return mesh;
}

}  // namespace RoadCreator
