#pragma once
// Triangle meshes and the component that holds one for a renderer to draw. A mesh is shared
// data: building a new one and handing it over leaves whoever still draws the old one safe.

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Axis-aligned box around a mesh, in the mesh's own space.
struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
};

class Mesh {
public:
    /// Positions, normals and texture coordinates, one entry per vertex each.
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    /// Index lists of triangles (three indices each), one list per sub-mesh: each sub-mesh is
    /// drawn with its own material.
    std::vector<std::vector<uint32_t>> subMeshes;
    Bounds bounds;

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    /// Grows or shrinks the list of sub-meshes; new ones draw nothing.
    void setSubMeshCount(int count);
    /// Fits `bounds` around the vertices (a zero box at the origin when there are none).
    void recalculateBounds();
};

/// Built-in shapes a content object can name instead of a mesh made in code.
enum class PrimitiveType { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad, Cone };
ENGINE_ENUM_NAMES(PrimitiveType, "None", "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad",
                  "Cone")

/// The shared mesh of a built-in shape, built on first use; null for None. Sizes: cube 1 on
/// each side, sphere 1 across, cylinder and capsule 1 across and 2 high, plane 10 by 10 facing
/// up, quad 1 by 1 facing -z; all centred on the origin.
const std::shared_ptr<Mesh>& primitiveMesh(PrimitiveType type);

/// Holds the mesh that the renderer on the same object draws.
class MeshFilter : public Component {
public:
    /// The shape drawn while no mesh has been set in code.
    PrimitiveType primitive = PrimitiveType::None;

    void visitFields(FieldVisitor& v) override { v.field("primitive", primitive); }

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }
    /// What a renderer draws: the mesh set in code, else the named built-in shape, else null.
    const std::shared_ptr<Mesh>& mesh() const;

private:
    std::shared_ptr<Mesh> sharedMesh_;
};

}  // namespace engine
