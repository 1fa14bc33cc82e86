#pragma once
// Moves what an element shows and touches away from the centre line of its road. A road puts
// an element's own object on its centre line (offsets come from the objects below it), so a
// level adds one of these to an element copied from a prefab: the prefab's children are
// shifted by `offset` once, when the copy is made.

#include "engine/engine.h"

class ElementOffset : public engine::Component {
public:
    /// In the element's own space: x to the runner's right, y up, z along the road.
    engine::Vec3 offset{0.f};

    void visitFields(engine::FieldVisitor& v) override { v.field("offset", offset); }

protected:
    void onCreate() override;
};
