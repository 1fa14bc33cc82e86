#pragma once
// Moves what an element shows and touches off the centre line of its road. A road places an
// element's own object on its centre line (sideways offsets come from the objects below it),
// so a level puts one of these on an element copied from a prefab to shift the prefab's
// children sideways by `x` once, when the copy is made.

#include "engine/engine.h"

class SideOffset : public engine::Component {
public:
    /// Sideways shift in the element's own space (positive to the runner's right).
    float x = 0.f;

    void visitFields(engine::FieldVisitor& v) override { v.field("x", x); }

protected:
    void onCreate() override;
};
