#pragma once
// The follow camera of a run.

#include "engine/engine.h"

/// The follow camera: every frame it moves towards an anchor carried by the character.
class CameraController : public engine::Component {
public:
    float velocity = 50.f;
    float smoothRotate = 50.f;
    engine::Vec3 offset{0.f};
    bool ChaseEnable = true;

    void Chase(engine::GameObject* anchor);
    void ChaseImmediate(engine::GameObject* anchor);

    void visitFields(engine::FieldVisitor& v) override {
        v.field("velocity", velocity);
        v.field("smoothRotate", smoothRotate);
        v.field("offset", offset);
    }
};
