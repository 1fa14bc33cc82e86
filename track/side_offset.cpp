/*
 * Adds x to the local position of each direct child once, on creation; deeper objects move with
 * their parents.
 */
#include "track/side_offset.h"

ENGINE_REGISTER_COMPONENT(SideOffset, "SideOffset");

void SideOffset::onCreate() {
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform* child = t.child(i);
        child->setLocalPosition(child->localPosition() + engine::Vec3(x, 0.f, 0.f));
    }
}
