#include "track/road_mesh.h"
#include "track/track_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using engine::Vec2;
using engine::Vec3;
using RoadCreator::BuildRoadMesh;

// Samples run along +z at 0.5 apart, like those of a straight segment.
std::vector<Vec3> StraightSamples(size_t count) {
    std::vector<Vec3> s;
    for (size_t i = 0; i < count; ++i) s.emplace_back(0.f, 0.f, 0.5f * static_cast<float>(i));
    return s;
}

class RoadMeshTest : public track_testing::TrackTest {};

TEST_F(RoadMeshTest, StraightSegmentIsABoxWithItsTopMappedAlongItsLength) {
    RoadCreator::GroupPath* s = MakeSegment({Vec3(0.f), Vec3(0.f, 0.f, 10.f)});
    s->Init();
    const engine::Mesh& m = *s->RoadMesh();
    ASSERT_EQ(m.vertices.size(), 172u);
    EXPECT_EQ(m.normals.size(), 172u);
    EXPECT_EQ(m.uv.size(), 172u);
    ASSERT_EQ(m.subMeshCount(), 3);
    EXPECT_EQ(m.subMeshes[0].size(), 126u);
    EXPECT_EQ(m.subMeshes[1].size(), 240u);
    EXPECT_TRUE(m.subMeshes[2].empty());

    EXPECT_EQ(m.vertices[0], Vec3(-3.f, 0.f, 0.f));
    EXPECT_EQ(m.vertices[1], Vec3(3.f, 0.f, 0.f));
    EXPECT_EQ(m.vertices[2], Vec3(-3.f, -5.f, 0.f));
    EXPECT_EQ(m.vertices[3], Vec3(3.f, -5.f, 0.f));
    for (size_t i = 0; i < 21; ++i) {
        const size_t b = 8 * i;
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(m.vertices[b + 4 + k], m.vertices[b + k]);
        EXPECT_EQ(m.normals[b + 0], Vec3(0.f, 1.f, 0.f));
        EXPECT_EQ(m.normals[b + 1], Vec3(0.f, 1.f, 0.f));
        EXPECT_EQ(m.normals[b + 2], Vec3(0.f, -1.f, 0.f));
        EXPECT_EQ(m.normals[b + 3], Vec3(0.f, -1.f, 0.f));
        EXPECT_EQ(m.normals[b + 4], Vec3(-1.f, 0.f, 0.f));
        EXPECT_EQ(m.normals[b + 5], Vec3(1.f, 0.f, 0.f));
        EXPECT_EQ(m.normals[b + 6], Vec3(-1.f, 0.f, 0.f));
        EXPECT_EQ(m.normals[b + 7], Vec3(1.f, 0.f, 0.f));
        const float v = static_cast<float>(i) / 21.f;
        EXPECT_EQ(m.uv[b + 0], Vec2(0.f, v));
        EXPECT_EQ(m.uv[b + 1], Vec2(1.f, v));
        for (size_t k = 2; k < 8; ++k) EXPECT_EQ(m.uv[b + k], Vec2(0.f));
    }
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(m.vertices[168 + k], m.vertices[k]);
        EXPECT_EQ(m.normals[168 + k], Vec3(0.f, 0.f, 1.f));
        EXPECT_EQ(m.uv[168 + k], Vec2(0.f));
    }
    EXPECT_EQ(m.bounds.min(), Vec3(-3.f, -5.f, 0.f));
    EXPECT_EQ(m.bounds.max(), Vec3(3.f, 0.f, 10.f));
    for (const Vec3& up : s->Normals()) EXPECT_EQ(up, Vec3(0.f, 1.f, 0.f));
}

TEST_F(RoadMeshTest, IndexTemplatesRunAlongTheSamples) {
    std::vector<Vec3> ups;
    auto m = BuildRoadMesh(StraightSamples(3), 3.f, 5.f, ups);
    // The second gap is the first with 8 added to every index. The cap follows the 3 * 8 = 24
    // sample vertices, so it uses 24 to 27.
    EXPECT_EQ(m->subMeshes[0], (std::vector<uint32_t>{0, 8, 1, 1, 8, 9, 8, 16, 9, 9, 16, 17, 24, 25,
                                                      26, 25, 27, 26}));
    // Per gap, six indices make the left wall and six the right, taken from the vertices with
    // sideways normals (4 to 7 of a sample).
    EXPECT_EQ(m->subMeshes[1],
              (std::vector<uint32_t>{4,  6,  14, 12, 4,  14, 5,  15, 7,  13, 15, 5,
                                     12, 14, 22, 20, 12, 22, 13, 23, 15, 21, 23, 13}));
    for (const auto& list : m->subMeshes)
        for (uint32_t index : list) EXPECT_LT(index, m->vertices.size());
}

TEST_F(RoadMeshTest, TopTrianglesFaceUpAsSeenFromAbove) {
    std::vector<Vec3> ups;
    auto m = BuildRoadMesh(StraightSamples(2), 3.f, 5.f, ups);
    const auto& v = m->vertices;
    // Two samples make one top quad, which is the first six indices. The six after it are the cap,
    // which does not face up.
    const auto& top = m->subMeshes[0];
    // Clockwise as seen from the front in a left-handed space: (b - a) x (c - a) points at the
    // viewer.
    for (size_t i = 0; i + 2 < 6; i += 3) {
        Vec3 n = engine::cross(v[top[i + 1]] - v[top[i]], v[top[i + 2]] - v[top[i]]);
        EXPECT_GT(glm::dot(n, Vec3(0.f, 1.f, 0.f)), 0.f);
    }
}

// A single sample has no neighbour to take a direction from, so its frame is zero, and with it the
// cap's normals and the up vector. The cap follows the 8 sample vertices, at 8 to 11.
TEST_F(RoadMeshTest, OneSampleHasOnlyTheCapWithZeroNormals) {
    std::vector<Vec3> ups;
    auto m = BuildRoadMesh({Vec3(1.f, 0.f, 2.f)}, 3.f, 5.f, ups);
    ASSERT_EQ(m->vertices.size(), 12u);
    EXPECT_EQ(m->subMeshes[0], (std::vector<uint32_t>{8, 9, 10, 9, 11, 10}));
    EXPECT_TRUE(m->subMeshes[1].empty());
    for (size_t k = 8; k < 12; ++k) EXPECT_EQ(m->normals[k], Vec3(0.f));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0], Vec3(0.f));
}

TEST_F(RoadMeshTest, NoSamplesBuildNoMesh) {
    std::vector<Vec3> ups;
    EXPECT_EQ(BuildRoadMesh({}, 3.f, 5.f, ups), nullptr);
    EXPECT_TRUE(ups.empty());
}

TEST_F(RoadMeshTest, WidthSignDoesNotMatter) {
    std::vector<Vec3> ups;
    auto a = BuildRoadMesh(StraightSamples(4), 3.f, 5.f, ups);
    auto b = BuildRoadMesh(StraightSamples(4), -3.f, 5.f, ups);
    EXPECT_EQ(a->vertices, b->vertices);
    // Both builds added 4 up vectors to the same list. The builder never clears it, so a caller
    // who builds again must do that first.
    EXPECT_EQ(ups.size(), 8u);
}

TEST_F(RoadMeshTest, SlopedRoadTiltsItsFrames) {
    // Rising 1 in 1 along +z: up leans back towards -z, side stays level.
    std::vector<Vec3> s = {Vec3(0.f), Vec3(0.f, 0.5f, 0.5f), Vec3(0.f, 1.f, 1.f)};
    RoadCreator::SampleFrame f = RoadCreator::FrameAt(s, 1);
    track_testing::ExpectNear(f.forward, engine::normalize(Vec3(0.f, 1.f, 1.f)));
    // Side points to the left of travel, which is why the left corners are at plus side times the
    // width.
    EXPECT_EQ(f.side, Vec3(-1.f, 0.f, 0.f));
    track_testing::ExpectNear(f.up, engine::normalize(Vec3(0.f, 1.f, -1.f)));
    std::vector<Vec3> ups;
    auto m = BuildRoadMesh(s, 3.f, 2.f, ups);
    // Vertex 10 is 8 + 2, the bottom left corner of sample 1. The depth is measured along the
    // tilted up, not straight down.
    track_testing::ExpectNear(m->vertices[10], s[1] + f.side * 3.f - f.up * 2.f);
}

// A road mesh worked out from its rule one sample at a time. The rule for sample i: forward
// is the step ahead plus the step behind (starting from zero, ahead first), normalised;
// side = forward x world up, up = side x forward, each normalised; the corners lie halfWidth
// along the side either way and thickness below along up.
struct RuleMesh {
    std::vector<Vec3> pos, nrm, ups;
    std::vector<Vec2> uv;
    std::vector<uint32_t> top, walls;
    Vec3 lo, hi;
};

RuleMesh MeshByRule(const std::vector<Vec3>& s, float halfWidth, float thickness) {
    const size_t n = s.size();
    const float w = std::abs(halfWidth);
    RuleMesh r;
    r.pos.resize(8 * n + 4);
    r.nrm.resize(8 * n + 4);
    r.uv.assign(8 * n + 4, Vec2(0.f));
    for (size_t i = 0; i < n; ++i) {
        Vec3 along(0.f);
        if (i + 1 < n) along += s[i + 1] - s[i];
        if (i > 0) along += s[i] - s[i - 1];
        const Vec3 forward = engine::normalize(along);
        const Vec3 side = engine::normalize(engine::cross(forward, Vec3(0.f, 1.f, 0.f)));
        const Vec3 up = engine::normalize(engine::cross(side, forward));
        r.ups.push_back(up);
        const Vec3 left = s[i] + side * w, right = s[i] - side * w;
        const Vec3 corners[4] = {left, right, left - up * thickness, right - up * thickness};
        const Vec3 normals[8] = {up, up, -up, -up, side, -side, side, -side};
        for (size_t k = 0; k < 8; ++k) {
            r.pos[8 * i + k] = corners[k % 4];
            r.nrm[8 * i + k] = normals[k];
        }
        const float v = static_cast<float>(i) * (1.f / static_cast<float>(n));
        r.uv[8 * i] = Vec2(0.f, v);
        r.uv[8 * i + 1] = Vec2(1.f, v);
        if (i + 1 == n) continue;
        const auto b = static_cast<uint32_t>(8 * i);
        for (uint32_t k : {0, 8, 1, 1, 8, 9}) r.top.push_back(b + k);
        for (uint32_t k : {4, 6, 14, 12, 4, 14, 5, 15, 7, 13, 15, 5}) r.walls.push_back(b + k);
    }
    for (size_t k = 0; k < 4; ++k) r.pos[8 * n + k] = r.pos[k];
    const Vec3 capNormal = engine::normalize(r.pos[8] - r.pos[0]);
    for (size_t k = 0; k < 4; ++k) r.nrm[8 * n + k] = capNormal;
    const auto cap = static_cast<uint32_t>(8 * n);
    for (uint32_t k : {0, 1, 2, 1, 3, 2}) r.top.push_back(cap + k);
    r.lo = r.hi = r.pos[0];
    for (const Vec3& p : r.pos) {
        r.lo = glm::min(r.lo, p);
        r.hi = glm::max(r.hi, p);
    }
    return r;
}

template <class A, class B>
bool SameBytes(const A& a, const B& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

// The whole mesh and the ups handed back against the rule, byte for byte; what the caller had
// in `ups` stays in front.
void ExpectMeshByRule(const std::vector<Vec3>& s, float halfWidth, float thickness) {
    const RuleMesh r = MeshByRule(s, halfWidth, thickness);
    std::vector<Vec3> madeUps = {Vec3(9.f)};
    auto m = BuildRoadMesh(s, halfWidth, thickness, madeUps);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertices, r.pos);
    EXPECT_TRUE(SameBytes(m->vertices, r.pos));
    EXPECT_EQ(m->normals, r.nrm);
    EXPECT_TRUE(SameBytes(m->normals, r.nrm));
    EXPECT_TRUE(SameBytes(m->uv, r.uv));
    ASSERT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->subMeshes[0], r.top);
    EXPECT_EQ(m->subMeshes[1], r.walls);
    EXPECT_TRUE(m->subMeshes[2].empty());
    const Vec3 center = (r.lo + r.hi) * 0.5f, extents = (r.hi - r.lo) * 0.5f;
    EXPECT_EQ(std::memcmp(&m->bounds.center, &center, sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(&m->bounds.extents, &extents, sizeof(Vec3)), 0);
    ASSERT_EQ(madeUps.size(), s.size() + 1);
    EXPECT_EQ(madeUps[0], Vec3(9.f));
    EXPECT_TRUE(std::memcmp(madeUps.data() + 1, r.ups.data(), s.size() * sizeof(Vec3)) == 0);
}

// A road that bends, climbs, dips, has a repeated sample and a stretch straight up (where the
// side has no direction and is zero).
std::vector<Vec3> TwistedSamples() {
    std::vector<Vec3> s;
    for (int i = 0; i < 40; ++i) {
        const float t = 0.37f * static_cast<float>(i);
        s.emplace_back(4.f * std::sin(t), 0.8f * std::sin(0.5f * t) - 0.1f * t, 3.f * t);
    }
    s.push_back(s.back());  // a repeated sample
    for (int i = 1; i <= 3; ++i) s.push_back(s[40] + Vec3(0.f, static_cast<float>(i), 0.f));
    for (int i = 1; i <= 7; ++i) s.push_back(s[43] + Vec3(-0.3f * static_cast<float>(i), 0.f, 0.5f));
    return s;
}

TEST_F(RoadMeshTest, EveryVertexFollowsTheFramesOfTheCurve) {
    const std::vector<Vec3> s = TwistedSamples();
    ExpectMeshByRule(s, -2.5f, 0.75f);
    // The straight-up stretch has no side: its wall normals are zero.
    std::vector<Vec3> ups;
    EXPECT_EQ(BuildRoadMesh(s, -2.5f, 0.75f, ups)->normals[8 * 42 + 4], Vec3(0.f));
}

// The samples are worked out several at a time: roads of every length up to a few batches,
// so that each way a road can end (a whole batch, part of one, one or two samples of it)
// comes out by the rule.
TEST_F(RoadMeshTest, EveryLengthFollowsTheRule) {
    const std::vector<Vec3> twisted = TwistedSamples();
    for (size_t n = 1; n <= twisted.size(); ++n) {
        SCOPED_TRACE(n);
        ExpectMeshByRule(std::vector<Vec3>(twisted.begin(), twisted.begin() + static_cast<long>(n)),
                         2.5f, 0.75f);
    }
}

// The box is the one Mesh::recalculateBounds fits around the vertices, to the bit: also when
// the corners tie at zeros of either sign (a flat slab of no thickness at y = -0) and when a
// sample is not a number or infinite (the fit passes over a corner that is not a number
// unless it is the very first vertex).
TEST_F(RoadMeshTest, BoxIsTheOneFittedToTheVertices) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Vec3> samples;
        float thickness;
    };
    const Case cases[] = {
        {"flat at -0", {Vec3(0.f, -0.f, 0.f), Vec3(-0.f, -0.f, 1.f), Vec3(0.f, -0.f, 2.f)}, 0.f},
        {"a sample not a number",
         {Vec3(0.f), Vec3(1.f, 0.f, 1.f), Vec3(nan, 0.f, 2.f), Vec3(1.f, 2.f, 3.f),
          Vec3(-4.f, 1.f, 4.f)},
         1.f},
        // Some of its corners are infinite and some not numbers.
        {"a sample at infinity",
         {Vec3(0.f), Vec3(1.f, 0.f, 1.f), Vec3(inf, 0.f, 2.f), Vec3(1.f, 2.f, 3.f),
          Vec3(-4.f, 1.f, 4.f)},
         1.f},
        {"the first sample not a number", {Vec3(nan, 1.f, 0.f), Vec3(0.f, 1.f, 1.f), Vec3(0.f, 3.f, 2.f)},
         1.f},
    };
    for (const Case& c : cases) {
        std::vector<Vec3> ups;
        auto m = BuildRoadMesh(c.samples, 3.f, c.thickness, ups);
        engine::Mesh fitted;
        fitted.vertices = m->vertices;
        fitted.recalculateBounds();
        EXPECT_EQ(std::memcmp(&m->bounds.center, &fitted.bounds.center, sizeof(Vec3)), 0) << c.name;
        EXPECT_EQ(std::memcmp(&m->bounds.extents, &fitted.bounds.extents, sizeof(Vec3)), 0)
            << c.name;
    }
}

}  // namespace
