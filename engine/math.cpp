#include "engine/math.h"

#include <fmt/format.h>

namespace engine {

namespace {
Quat axisAngle(const Vec3& axis, float degrees) {
    float half = glm::radians(degrees) * 0.5f;
    float s = std::sin(half);
    return Quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

float wrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 360.f) d -= 360.f;
    return d;
}
}  // namespace

Quat eulerToQuat(const Vec3& degrees) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    return axisAngle(kUp, degrees.y) * axisAngle(kRight, degrees.x) *
           axisAngle(kForward, degrees.z);
}

Vec3 quatToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Matrix of q * (qy qx qz) decomposition: m12 = -sin(x).
    Mat4 m = glm::mat4_cast(q);
    // glm matrices are column-major: m[col][row].
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = normalize(forwardIn);
    if (f == Vec3(0.f)) return identityRotation();
    Vec3 r = normalize(cross(upIn, f));
    if (r == Vec3(0.f)) {
        // Up is parallel to forward: turn from +z the shortest way.
        Vec3 axis = normalize(cross(kForward, f));
        if (axis == Vec3(0.f)) return f.z >= 0.f ? identityRotation() : axisAngle(kUp, 180.f);
        float angle = glm::degrees(std::acos(std::clamp(glm::dot(kForward, f), -1.f, 1.f)));
        return axisAngle(axis, angle);
    }
    Vec3 u = cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.f ? -b : b, clamp01(t)));
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

std::string toString(const Vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace engine
