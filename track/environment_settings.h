#pragma once
// A level's own look: fog written into the render settings, and optionally the main camera
// and a light copied from template objects kept below this one.

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/render_settings.h"

class EnvironmentSettings : public engine::Component {
public:
    bool fog = false;
    engine::Color fogColor{0.f, 0.f, 0.f, 0.f};
    engine::FogMode fogMode = engine::FogMode::Linear;
    float fogStart = 50.f;
    float fogEnd = 200.f;
    float fogDensity = 0.004f;
    bool overrideCanmeraSettings = false;
    bool overrideLightSettings = false;

    /// The templates, found below this object (inactive ones included) when applied.
    engine::Camera* cameraConfig = nullptr;
    engine::Light* lightConfig = nullptr;

    /// Writes the fog values into the global render settings.
    void ApplyFog();
    /// With the camera override on, copies the template camera's world position, local
    /// rotation, clearing, background and lens onto `camera` (the main camera when null).
    void ApplyCameraSettings(engine::Camera* camera = nullptr);
    /// With the light override on, copies the template light's local rotation, colour and
    /// intensity onto `light`.
    void ApplyLightSettings(engine::Light* light);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onStart() override;
};
