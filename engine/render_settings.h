#pragma once
// Global look of the world: fog and ambient light, read by the renderer.

#include "engine/fields.h"
#include "engine/math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
ENGINE_ENUM_NAMES(FogMode, "Linear", "Exponential", "ExponentialSquared")

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    float fogDensity = 0.01f;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.f};
};

}  // namespace engine
