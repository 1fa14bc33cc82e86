/*
 * Builds the engine's basic shapes as meshes of one submesh each and hands them out as shared
 * objects. A shape function opens a Builder, sets the submesh count, adds vertices, joins them by
 * index into triangles and calls finish. The submesh has to exist before the first triangle,
 * because indices go straight into subMeshes.front(). Round shapes are put together from lathe for
 * the side and disc for flat ends. A MeshFilter without a mesh of its own falls back to these
 * shapes through primitiveMesh.
 */
#include "engine/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    // The three arrays grow together, so the returned index addresses position, normal and uv of
    // the same corner.
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(uv);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // Front faces run clockwise seen from outside; the winding is taken from the normals so
    // that no shape below has to get its corner order right by hand.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        const auto& n = mesh->normals;
        // The sum of the corner normals stands for the outward direction. Only the sign of the dot
        // product counts, so neither side needs unit length; a triangle without area gives 0 and
        // keeps its order.
        Vec3 face = cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
        auto& list = mesh->subMeshes.front();
        list.insert(list.end(), {a, b, c});
    }
    // Corners must be given in order around the edge, in either direction: the cut runs from a to
    // c, and each half finds its own winding.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    std::shared_ptr<Mesh> finish() {
        mesh->recalculateBounds();
        return mesh;
    }
};

std::shared_ptr<Mesh> cube() {
    Builder b;
    b.mesh->setSubMeshCount(1);
    // Each face gets four vertices of its own, 24 in all, because corners shared between faces
    // could not hold three different normals. For axis 1 the normal lies on y, u on z and w on x.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.f, 1.f}) {
            Vec3 n(0.f);
            n[axis] = sign;
            Vec3 u(0.f), w(0.f);
            u[(axis + 1) % 3] = 0.5f;
            w[(axis + 2) % 3] = 0.5f;
            Vec3 c = n * 0.5f;
            uint32_t i0 = b.vertex(c - u - w, n, {0.f, 0.f});
            uint32_t i1 = b.vertex(c + u - w, n, {1.f, 0.f});
            uint32_t i2 = b.vertex(c + u + w, n, {1.f, 1.f});
            uint32_t i3 = b.vertex(c - u + w, n, {0.f, 1.f});
            b.quad(i0, i1, i2, i3);
        }
    }
    return b.finish();
}

// A surface of revolution around y: rings of (radius, height, normal) from bottom to top.
// Side counts are multiples of four, so that the shape reaches its full width on x and z.
struct Ring {
    float radius;
    float y;
    Vec2 normal;  // (outward, up)
    // Texture coordinate shared by the whole ring; u comes from the position around it.
    float v;
};

// Each ring gets sides + 1 vertices: the last repeats the place of the first with u = 1, so the
// texture does not run backwards over the closing side.
void lathe(Builder& b, const std::vector<Ring>& rings, int sides) {
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (const Ring& r : rings) {
        for (int s = 0; s <= sides; ++s) {
            float a = 2.f * kPi * float(s) / float(sides);
            Vec3 dir{std::sin(a), 0.f, std::cos(a)};
            Vec3 n = normalize(dir * r.normal.x + kUp * r.normal.y);
            b.vertex(dir * r.radius + kUp * r.y, n, {float(s) / float(sides), r.v});
        }
    }
    uint32_t stride = static_cast<uint32_t>(sides + 1);
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        for (uint32_t s = 0; s < uint32_t(sides); ++s) {
            // a lies on ring i and c straight above it on ring i + 1. On a ring of radius 0
            // neighbouring vertices coincide, so the triangle with its edge there is left out.
            uint32_t a = first + uint32_t(i) * stride + s;
            uint32_t c = a + stride;
            if (rings[i].radius > 0.f) b.triangle(a, a + 1, c + 1);
            if (rings[i + 1].radius > 0.f) b.triangle(a, c + 1, c);
        }
    }
}

// The cap has its own rim vertices, since its normals point along y and those of the side do not.
// Pass the same side count as to lathe, or the two rims will not meet.
void disc(Builder& b, float y, float radius, float facing, int sides) {
    Vec3 n{0.f, facing, 0.f};
    uint32_t centre = b.vertex({0.f, y, 0.f}, n, {0.5f, 0.5f});
    uint32_t first = centre + 1;
    for (int s = 0; s <= sides; ++s) {
        float a = 2.f * kPi * float(s) / float(sides);
        b.vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                 {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t s = 0; s < uint32_t(sides); ++s) b.triangle(centre, first + s, first + s + 1);
}

std::shared_ptr<Mesh> sphere() {
    Builder b;
    b.mesh->setSubMeshCount(1);
    constexpr int kRings = 8;
    std::vector<Ring> rings;
    for (int i = 0; i <= kRings; ++i) {
        float phi = -kPi / 2.f + kPi * float(i) / float(kRings);
        rings.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi),
                         {std::cos(phi), std::sin(phi)}, float(i) / float(kRings)});
    }
    // Rounding need not give a cosine of exactly 0 at the poles; this closes the tips and lets
    // lathe skip the empty triangles.
    rings.front().radius = rings.back().radius = 0.f;
    lathe(b, rings, 12);
    return b.finish();
}

std::shared_ptr<Mesh> cylinder() {
    Builder b;
    b.mesh->setSubMeshCount(1);
    lathe(b, {{0.5f, -1.f, {1.f, 0.f}, 0.f}, {0.5f, 1.f, {1.f, 0.f}, 1.f}}, 16);
    disc(b, 1.f, 0.5f, 1.f, 16);
    disc(b, -1.f, 0.5f, -1.f, 16);
    return b.finish();
}

std::shared_ptr<Mesh> capsule() {
    Builder b;
    b.mesh->setSubMeshCount(1);
    constexpr int kCap = 3;
    std::vector<Ring> rings;
    for (int i = 0; i <= kCap; ++i) {  // bottom half sphere
        float phi = -kPi / 2.f + kPi / 2.f * float(i) / float(kCap);
        rings.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi),
                         {std::cos(phi), std::sin(phi)}, 0.25f * float(i) / float(kCap)});
    }
    // Both halves have a ring at phi = 0, at heights -0.5 and 0.5. The band lathe puts between
    // them is the straight side, with v from 0.25 to 0.75.
    for (int i = 0; i <= kCap; ++i) {  // top half sphere
        float phi = kPi / 2.f * float(i) / float(kCap);
        rings.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi),
                         {std::cos(phi), std::sin(phi)}, 0.75f + 0.25f * float(i) / float(kCap)});
    }
    rings.front().radius = rings.back().radius = 0.f;
    lathe(b, rings, 12);
    return b.finish();
}

std::shared_ptr<Mesh> cone() {
    Builder b;
    b.mesh->setSubMeshCount(1);
    // The side normals lean up by the slope of a cone 1 across and 2 high.
    Vec2 n = glm::normalize(Vec2(2.f, 0.5f));
    // The tip is a ring of radius 0 and not one vertex, so every side keeps its own normal there.
    lathe(b, {{0.5f, -1.f, n, 0.f}, {0.f, 1.f, n, 1.f}}, 16);
    disc(b, -1.f, 0.5f, -1.f, 16);
    return b.finish();
}

std::shared_ptr<Mesh> flat(float size, bool facingUp) {
    Builder b;
    b.mesh->setSubMeshCount(1);
    float h = size * 0.5f;
    Vec3 n = facingUp ? kUp : -kForward;
    auto at = [&](float x, float y) { return facingUp ? Vec3(x, 0.f, y) : Vec3(x, y, 0.f); };
    uint32_t i0 = b.vertex(at(-h, -h), n, {0.f, 0.f});
    uint32_t i1 = b.vertex(at(h, -h), n, {1.f, 0.f});
    uint32_t i2 = b.vertex(at(h, h), n, {1.f, 1.f});
    uint32_t i3 = b.vertex(at(-h, h), n, {0.f, 1.f});
    b.quad(i0, i1, i2, i3);
    return b.finish();
}

}  // namespace

// The enum's number is the position in this list, so both must keep the same order. Slot 0 and
// numbers past the end give a null mesh.
const std::shared_ptr<Mesh>& primitiveMesh(PrimitiveType type) {
    // Built once and never changed, so every filter may share them.
    static const std::array<std::shared_ptr<Mesh>, 8> kMeshes{
        nullptr, cube(),  sphere(), cylinder(), capsule(), flat(10.f, true), flat(1.f, false),
        cone()};
    size_t i = static_cast<size_t>(type);
    return i < kMeshes.size() ? kMeshes[i] : kMeshes[0];
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() const {
    return sharedMesh_ ? sharedMesh_ : primitiveMesh(primitive);
}

}  // namespace engine
