#pragma once
// A light of the scene: a directional sun by default, shining along its object's forward axis.
// The renderer reads it; the game only copies settings onto it.

#include "engine/engine.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
ENGINE_ENUM_NAMES(LightType, "Directional", "Point", "Spot")

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;

    void visitFields(FieldVisitor& v) override {
        v.field("lightType", type);
        v.field("color", color);
        v.field("intensity", intensity);
    }
};

}  // namespace engine
