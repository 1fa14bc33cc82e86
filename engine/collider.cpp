/*
 * Connects collider components to the contact world. Enabling a shape adds it, disabling removes
 * it, and each setter stores its value before reporting the change. The contact world can then ask
 * shape() for a fresh description, whatever the concrete type.
 */
#include "engine/collider.h"

#include "engine/contacts.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, "BoxCollider");
ENGINE_REGISTER_COMPONENT(SphereCollider, "SphereCollider");
ENGINE_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider");

void Collider::onEnable() {
    ContactWorld::current().add(*this);
}

void Collider::onDisable() {
    // The contact world may already be gone when a shape is disabled, and then there is nothing to
    // leave.
    if (ContactWorld::exists()) ContactWorld::current().remove(*this);
}

void Collider::shapeChanged() {
    // Setters may run before a contact world exists or while the shape is disabled, so reshape can
    // be handed a collider that is not currently added.
    if (ContactWorld::exists()) ContactWorld::current().reshape(*this);
}

void BoxCollider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

// Only the fields a box uses are filled in; radius, height and direction keep their defaults and
// carry no meaning for this kind.
ShapeSpec BoxCollider::shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void SphereCollider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

ShapeSpec SphereCollider::shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    shapeChanged();
}

// Height includes both round ends: with the default radius 0.5 and height 2, the straight part is
// 1 long.
ShapeSpec CapsuleCollider::shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
