/*
 * Applies a level's look when the component starts: fog first, then the camera. Fog is written
 * even when it is off, so values left in the shared render settings are replaced. Camera and light
 * are touched only under their own override flags, and the light only when a caller hands one to
 * ApplyLightSettings, since the start does not do it.
 */
#include "track/environment_settings.h"

ENGINE_REGISTER_COMPONENT(EnvironmentSettings, "EnvironmentSettings");

void EnvironmentSettings::visitFields(engine::FieldVisitor& v) {
    v.field("fog", fog);
    v.field("fogColor", fogColor);
    v.field("fogMode", fogMode);
    v.field("fogStart", fogStart);
    v.field("fogEnd", fogEnd);
    v.field("fogDensity", fogDensity);
    v.field("overrideCanmeraSettings", overrideCanmeraSettings);
    v.field("overrideLightSettings", overrideLightSettings);
}

void EnvironmentSettings::onStart() {
    ApplyFog();
    ApplyCameraSettings();
}

void EnvironmentSettings::ApplyFog() {
    engine::RenderSettings& r = engine::Engine::current().renderSettings();
    r.fog = fog;
    r.fogMode = fogMode;
    r.fogDensity = fogDensity;
    r.fogStartDistance = fogStart;
    r.fogEndDistance = fogEnd;
    r.fogColor = fogColor;
}

void EnvironmentSettings::ApplyCameraSettings(engine::Camera* camera) {
    if (!overrideCanmeraSettings) return;
    cameraConfig = gameObject().getComponentInChildren<engine::Camera>(true);
    if (!camera) camera = engine::Camera::main();
    // The main camera may turn out to be the template itself, in which case there is nothing to
    // copy.
    if (!cameraConfig || !camera || camera == cameraConfig) return;
    const engine::Camera& from = *cameraConfig;
    camera->transform().setPosition(from.transform().position());
    // Position is copied in world space but rotation relative to the parent, so a turned parent of
    // the target camera still adds its own rotation.
    camera->transform().setLocalRotation(from.transform().localRotation());
    camera->clearMode = from.clearMode;
    camera->backgroundColor = from.backgroundColor;
    camera->fieldOfView = from.fieldOfView;
    camera->nearClipPlane = from.nearClipPlane;
    camera->farClipPlane = from.farClipPlane;
}

void EnvironmentSettings::ApplyLightSettings(engine::Light* light) {
    if (!overrideLightSettings || !light) return;
    lightConfig = gameObject().getComponentInChildren<engine::Light>(true);
    if (!lightConfig || lightConfig == light) return;
    light->transform().setLocalRotation(lightConfig->transform().localRotation());
    light->color = lightConfig->color;
    light->intensity = lightConfig->intensity;
}
