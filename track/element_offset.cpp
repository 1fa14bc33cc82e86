/*
 * Shifts each direct child once, at creation; deeper objects move along with their parents.
 */
#include "track/element_offset.h"

ENGINE_REGISTER_COMPONENT(ElementOffset, "ElementOffset");

void ElementOffset::onCreate() {
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform* child = t.child(i);
        child->setLocalPosition(child->localPosition() + offset);
    }
}
