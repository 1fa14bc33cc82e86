#pragma once
// Vector and rotation helpers shared by the whole game.
// Space is left-handed: x right, y up, z forward. Euler angles are degrees, applied z, then x,
// then y. Quaternions rotate vectors the usual way (q * v).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

inline Quat identityRotation() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

/// Quaternion from components in (x, y, z, w) order.
inline Quat quatXYZW(float x, float y, float z, float w) {
    return Quat(w, x, y, z);
}

/// Vectors shorter than 0.00001 normalise to zero instead of blowing up.
inline Vec3 normalize(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.f);
}

inline float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quat eulerToQuat(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), that give back `q`.
Vec3 quatToEuler(const Quat& q);

/// Rotation whose forward (+z) axis points along `forward` and whose up axis is as close as
/// possible to `up`. A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

/// Spherical interpolation with t clamped to [0, 1], along the shorter arc.
Quat slerp(const Quat& a, const Quat& b, float t);

/// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);

/// Round half to even, as the screens' number formatting expects.
inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}

struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
};

inline Color lerp(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

/// A set of up to 32 layers, one bit each.
struct LayerMask {
    uint32_t bits = 0;
    bool contains(int layer) const { return (bits >> (static_cast<unsigned>(layer) % 32u)) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

std::string toString(const Vec3& v);

}  // namespace engine
