/*
 * Finds the main camera and converts between screen pixels and world points. The two conversions
 * mirror each other: both use the view's half extents at the point's depth, and one applies the
 * camera's rotation and position where the other undoes them.
 */
#include "engine/camera.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

Camera* Camera::main() {
    for (Camera* c : world().findObjectsOfType<Camera>())
        if (c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    Vec2 s = input().screenSize();
    return s.y > 0.f ? s.x / s.y : 1.f;
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    Vec2 size = input().screenSize();
    // Maps pixels to -1 to 1 across the screen: x 600 of 800 gives 0.5. A screen without size
    // counts as its centre.
    float nx = size.x > 0.f ? screen.x / size.x * 2.f - 1.f : 0.f;
    float ny = size.y > 0.f ? screen.y / size.y * 2.f - 1.f : 0.f;
    float halfHeight = screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfWidth = halfHeight * aspect();
    Vec3 local{nx * halfWidth, ny * halfHeight, screen.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    Vec2 size = input().screenSize();
    // A point level with the camera has zero extents to divide by, so the screen centre is
    // returned.
    if (local.z == 0.f) return {size.x * 0.5f, size.y * 0.5f, 0.f};
    float halfHeight = local.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfWidth = halfHeight * aspect();
    // Behind the camera the depth and both half extents are negative, so x and y come out
    // mirrored; the sign of z tells the cases apart.
    return {(local.x / halfWidth * 0.5f + 0.5f) * size.x,
            (local.y / halfHeight * 0.5f + 0.5f) * size.y, local.z};
}

}  // namespace engine
