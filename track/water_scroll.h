#pragma once
// A water surface: the two textures of its material drift by their scroll speeds, and with
// `Tiling` their v tiling swings gently so that the water seems to breathe.

#include "engine/material.h"

class WaterScroll : public engine::Component {
public:
    float scrollSpeed = 0.5f;
    float scrollSpeedY = 0.5f;
    float scrollSpeed2 = 0.5f;
    float scrollSpeedY2 = 0.5f;
    bool Tiling = false;
    float amplitudeY = 5.f;
    /// Time the tiling wave has run.
    float index = 0.f;
    float amplitudeY2 = 5.f;
    float max = 0.5f;
    engine::Ref<engine::MeshRenderer> rend;

    /// The v tiling of a texture whose wave has the frequency factor `amplitude`.
    float TilingAt(float amplitude) const;

    void visitFields(engine::FieldVisitor& v) override;
    void onFrame() override;

protected:
    void onCreate() override;
};
