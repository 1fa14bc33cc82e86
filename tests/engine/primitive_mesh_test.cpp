/*
 * Checks the built-in shapes: their size, their centring, the facing of their triangles and the
 * sharing of one mesh per shape. Two parameterised tests run over a table of shapes and expected
 * boxes, and two single tests cover the lookup itself and the way MeshFilter chooses between a
 * named shape and a mesh of its own.
 */
#include "engine/mesh.h"

#include <gtest/gtest.h>

namespace {

using engine::PrimitiveType;
using engine::Vec3;

struct ShapeCase {
    PrimitiveType type;
    Vec3 size;  // the box around the shape
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveTheirDocumentedSizeAroundTheOrigin) {
    const auto& mesh = engine::primitiveMesh(GetParam().type);
    ASSERT_NE(mesh, nullptr);
    Vec3 size = mesh->bounds.size();
    Vec3 want = GetParam().size;
    // The tolerance leaves room for round shapes, whose flat facets can fall a little short of the
    // true outline.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], want[k], 0.02f) << "axis " << k;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mesh->bounds.center[k], 0.f, 0.01f);
    // One index picks the position, normal and texture coordinate together, so the lists must be
    // equally long.
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
}

// Corners run clockwise seen from the front: with the usual cross product the face normal
// (b - a) x (c - a) then points the way the face looks. For these shapes that is away from
// the centre (or along the one facing of the flat ones).
TEST_P(PrimitiveShapes, EveryTriangleFacesOutwards) {
    const auto& mesh = engine::primitiveMesh(GetParam().type);
    ASSERT_EQ(mesh->subMeshCount(), 1);
    const auto& idx = mesh->subMeshes[0];
    ASSERT_FALSE(idx.empty());
    ASSERT_EQ(idx.size() % 3, 0u);
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vec3 a = mesh->vertices[idx[i]], b = mesh->vertices[idx[i + 1]], c = mesh->vertices[idx[i + 2]];
        Vec3 face = engine::cross(b - a, c - a);
        // The shape is centred on the origin, so the triangle's midpoint also serves as the
        // direction away from the centre.
        Vec3 outward = (a + b + c) / 3.f;
        // In a flat shape through the origin the midpoint lies in the surface itself, at right
        // angles to the normal, and the dot product would be 0. A fixed direction stands in for
        // it.
        if (GetParam().type == PrimitiveType::Plane) outward = {0.f, 1.f, 0.f};
        if (GetParam().type == PrimitiveType::Quad) outward = {0.f, 0.f, -1.f};
        // Being strict, this also fails a triangle with no area, whose cross product is zero.
        EXPECT_GT(glm::dot(face, outward), 0.f) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllShapes, PrimitiveShapes,
    ::testing::Values(ShapeCase{PrimitiveType::Cube, {1.f, 1.f, 1.f}},
                      ShapeCase{PrimitiveType::Sphere, {1.f, 1.f, 1.f}},
                      ShapeCase{PrimitiveType::Cylinder, {1.f, 2.f, 1.f}},
                      ShapeCase{PrimitiveType::Capsule, {1.f, 2.f, 1.f}},
                      ShapeCase{PrimitiveType::Plane, {10.f, 0.f, 10.f}},
                      ShapeCase{PrimitiveType::Quad, {1.f, 1.f, 0.f}},
                      ShapeCase{PrimitiveType::Cone, {1.f, 2.f, 1.f}}));

TEST(PrimitiveMesh, IsBuiltOnceAndSharedAndNoneHasNoMesh) {
    EXPECT_EQ(engine::primitiveMesh(PrimitiveType::Sphere).get(),
              engine::primitiveMesh(PrimitiveType::Sphere).get());
    EXPECT_EQ(engine::primitiveMesh(PrimitiveType::None), nullptr);
}

TEST(PrimitiveMesh, AMeshSetInCodeTakesThePlaceOfTheNamedShape) {
    engine::MeshFilter filter;
    EXPECT_EQ(filter.mesh(), nullptr);
    filter.primitive = PrimitiveType::Cube;
    EXPECT_EQ(filter.mesh(), engine::primitiveMesh(PrimitiveType::Cube));
    auto own = std::make_shared<engine::Mesh>();
    filter.setSharedMesh(own);
    // The primitive is still Cube here, so the mesh that was set takes precedence over it.
    EXPECT_EQ(filter.mesh(), own);
}

}  // namespace
