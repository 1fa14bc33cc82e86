#pragma once
// Small device utilities the screens and scenes share: the toast, the recursive layer
// setter and a few random helpers.

#include "engine/engine.h"

#include <array>
#include <string>

namespace kestrum {

class Utils {
public:
    /// Shows `message` briefly on screen (the platform's short toast).
    static void Toast(const std::string& message);
    /// Sets the layer of `obj` and of all its descendants, depth first; nothing for null.
    static void SetLayerRecursively(engine::GameObject* obj, int newLayer);
    /// -1 or +1, each with probability one half.
    static int RandomSign();
    /// A point drawn uniformly from the triangle of the three corners.
    static engine::Vec2 RandomWithinTriangle(const std::array<engine::Vec2, 3>& triangle);
    /// (x, z) of a 3D vector.
    static engine::Vec2 Vector3XZ(const engine::Vec3& v) { return {v.x, v.z}; }
    /// The game is laid out for a phone, whatever it runs on.
    static constexpr bool MobilePlatform = true;
};

}  // namespace kestrum
