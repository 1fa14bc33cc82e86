#pragma once
// Contact shapes: boxes, spheres and capsules with a centre (and size) in their object's own
// space, scaled with the object. While a shape is enabled and its object active, the contact
// stage of every fixed step tells the components of both objects (onTriggerEnter) when it
// starts touching another shape, at least one of the two being a trigger. A shape switched
// off, hidden or destroyed leaves its contacts; switched on again it can start new ones.

#include "engine/engine.h"

namespace engine {

/// What the contact stage needs to know of a shape, in its object's own space.
struct ShapeSpec {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};       // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule, end to end
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
public:
    bool isTrigger = true;

    virtual ShapeSpec shape() const = 0;

    void visitFields(FieldVisitor& v) override { v.field("isTrigger", isTrigger); }

protected:
    void onEnable() override;
    void onDisable() override;
    /// Called by the setters: the shape is rebuilt at the next contact step.
    void shapeChanged();

private:
    friend class ContactWorld;
    int contactSlot_ = -1;
};

class BoxCollider : public Collider {
public:
    const Vec3& center() const { return center_; }
    const Vec3& size() const { return size_; }
    void setCenter(const Vec3& c);
    void setSize(const Vec3& s);

    ShapeSpec shape() const override;
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center_);
        v.field("size", size_);
    }

private:
    Vec3 center_{0.f};
    Vec3 size_{1.f};
};

class SphereCollider : public Collider {
public:
    const Vec3& center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(const Vec3& c);
    void setRadius(float r);

    ShapeSpec shape() const override;
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center_);
        v.field("radius", radius_);
    }

private:
    Vec3 center_{0.f};
    float radius_ = 0.5f;
};

/// A cylinder with half-sphere ends along one local axis; `height` runs end to end.
class CapsuleCollider : public Collider {
public:
    const Vec3& center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setCenter(const Vec3& c);
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);

    ShapeSpec shape() const override;
    void visitFields(FieldVisitor& v) override {
        Collider::visitFields(v);
        v.field("center", center_);
        v.field("radius", radius_);
        v.field("height", height_);
        v.field("direction", direction_);
    }

private:
    Vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
