#pragma once
// A perspective camera: field of view, clip planes, how it clears, and the conversion from
// screen positions to world points.

#include "engine/engine.h"

namespace engine {

enum class ClearMode { Skybox, SolidColor, DepthOnly, Nothing };
ENGINE_ENUM_NAMES(ClearMode, "Skybox", "SolidColor", "DepthOnly", "Nothing")

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    ClearMode clearMode = ClearMode::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    bool depthTexture = false;
    /// The scene's main camera (the one screens and steering use).
    bool isMain = false;

    /// The enabled main camera of the loaded scenes, or null.
    static Camera* main();

    /// World point at `screen.xy` pixels (origin bottom left) and `screen.z` units in front
    /// of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    /// Pixel position (and distance in front) of a world point.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    float aspect() const;

    void visitFields(FieldVisitor& v) override {
        v.field("fieldOfView", fieldOfView);
        v.field("nearClipPlane", nearClipPlane);
        v.field("farClipPlane", farClipPlane);
        v.field("clearMode", clearMode);
        v.field("backgroundColor", backgroundColor);
        v.field("depthTexture", depthTexture);
        v.field("isMain", isMain);
    }
};

}  // namespace engine
