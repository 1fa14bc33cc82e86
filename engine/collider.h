#pragma once
// Contact shapes. A shape can be switched off; trigger contacts between shapes are reported
// to the components of their objects in the fixed step.

#include "engine/engine.h"

namespace engine {

class Collider : public Component {
public:
    bool isTrigger = true;
    void visitFields(FieldVisitor& v) override { v.field("isTrigger", isTrigger); }
};

class BoxCollider : public Collider {
public:
    Vec3 center{0.f};
    Vec3 size{1.f};
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center);
        v.field("size", size);
    }
};

class SphereCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center);
        v.field("radius", radius);
    }
};

}  // namespace engine
