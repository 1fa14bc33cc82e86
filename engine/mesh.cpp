/*
 * Sizes the sub-mesh list and fits the bounding box around the vertices.
 */
#include "engine/mesh.h"

#include "engine/type_registry.h"

namespace engine {

void Mesh::setSubMeshCount(int count) {
    // A negative count empties the list.
    subMeshes.resize(static_cast<size_t>(std::max(count, 0)));
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = vertices.front();
    Vec3 hi = lo;
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Vertices from x = -1 to x = 3 give centre 1 and extent 2.
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

ENGINE_REGISTER_COMPONENT(MeshFilter, "MeshFilter");

}  // namespace engine
