#pragma once
// Marks a piece of a character model (the runner, a pet) that the renderer moves by itself
// from the animation state the game sets: the run cycle from the "Speed" float, posture from
// "Rich", the cues from triggers and layer weights, and a pet's clips from its animation
// player. The object keeps its own transform; the motion is added when it is drawn.

#include "engine/engine.h"

namespace engine {

enum class BodyPartKind { Body, Head, Arm, Leg, Tail };
ENGINE_ENUM_NAMES(BodyPartKind, "Body", "Head", "Arm", "Leg", "Tail")

class BodyPart : public Component {
public:
    BodyPartKind part = BodyPartKind::Body;
    /// -1 for a left limb, 1 for a right one (which way an arm lifts).
    float side = 1.f;
    /// Offset in the stride, 0 to 1: legs half a stride apart, an arm opposite its leg.
    float phase = 0.f;
    /// Scale of the swing (0 keeps the piece still).
    float amplitude = 1.f;

    void visitFields(FieldVisitor& v) override {
        v.field("part", part);
        v.field("side", side);
        v.field("phase", phase);
        v.field("amplitude", amplitude);
    }
};

}  // namespace engine
