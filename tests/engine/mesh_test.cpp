/*
 * Checks how a mesh derives its bounding box from its vertices and how its list of sub-meshes
 * grows and shrinks.
 */
#include "engine/mesh.h"

#include <gtest/gtest.h>

namespace {

TEST(Mesh, BoundsFitTheVertices) {
    engine::Mesh mesh;
    mesh.vertices = {{-3.f, 0.f, 0.f}, {3.f, -5.f, 10.f}, {1.f, 2.f, 4.f}};
    mesh.recalculateBounds();
    EXPECT_EQ(mesh.bounds.min(), engine::Vec3(-3.f, -5.f, 0.f));
    EXPECT_EQ(mesh.bounds.max(), engine::Vec3(3.f, 2.f, 10.f));
    // The centre is midway between the corners, not the average of the vertices: for y, (-5 + 2) /
    // 2 = -1.5.
    EXPECT_EQ(mesh.bounds.center, engine::Vec3(0.f, -1.5f, 5.f));
}

TEST(Mesh, EmptyMeshHasAZeroBox) {
    engine::Mesh mesh;
    // A stale box, so the test fails if recalculating skips an empty mesh.
    mesh.bounds.extents = engine::Vec3(4.f);
    mesh.recalculateBounds();
    EXPECT_EQ(mesh.bounds.center, engine::Vec3(0.f));
    EXPECT_EQ(mesh.bounds.extents, engine::Vec3(0.f));
}

TEST(Mesh, NewSubMeshesDrawNothingAndShrinkingDropsTheRest) {
    engine::Mesh mesh;
    mesh.setSubMeshCount(2);
    mesh.subMeshes[1] = {0, 1, 2};
    mesh.setSubMeshCount(3);
    EXPECT_EQ(mesh.subMeshes[1].size(), 3u);
    EXPECT_TRUE(mesh.subMeshes[2].empty());
    // A negative count is taken as zero.
    mesh.setSubMeshCount(-1);
    EXPECT_EQ(mesh.subMeshCount(), 0);
}

}  // namespace
