#pragma once
// A soft round shadow under an object (the runner, her pet), lying on the ground plane of
// another object: it stays on the road while the object jumps, and fades as it rises.

#include "engine/engine.h"

namespace engine {

class BlobShadow : public Component {
public:
    /// The object whose position and up axis make the ground plane (its own object if none).
    Ref<GameObject> ground;
    float radius = 0.5f;
    float opacity = 0.35f;

    void visitFields(FieldVisitor& v) override {
        v.field("ground", ground);
        v.field("radius", radius);
        v.field("opacity", opacity);
    }
};

}  // namespace engine
