#pragma once
// Marks a piece of a character model (the runner, a pet) that moves on top of its own
// transform: the game's motion rules set its pose each frame from what the character is
// doing, and the renderer draws the piece with that pose added to its transform.

#include "engine/engine.h"

#include <array>

namespace engine {

enum class BodyPartKind { Body, Head, Arm, Leg, Tail };
ENGINE_ENUM_NAMES(BodyPartKind, "Body", "Head", "Arm", "Leg", "Tail")

/// A turn about one of the part's own axes, in degrees.
struct PoseTurn {
    float degrees = 0.f;
    Vec3 axis = kUp;
};

/// How far a part is moved from its rest pose: shifted, then turned about its own axes in
/// order. The rest pose is no shift and no turn.
struct BodyPose {
    Vec3 shift{0.f};
    std::array<PoseTurn, 3> turns{};
};

class BodyPart : public Component {
public:
    BodyPartKind part = BodyPartKind::Body;
    /// -1 for a left limb, 1 for a right one (which way an arm lifts).
    float side = 1.f;
    /// Offset in the stride, 0 to 1: legs half a stride apart, an arm opposite its leg.
    float phase = 0.f;
    /// Scale of the swing (0 keeps the piece still).
    float amplitude = 1.f;
    /// This frame's pose, set by the game; not part of the content.
    BodyPose pose;

    void visitFields(FieldVisitor& v) override {
        v.field("part", part);
        v.field("side", side);
        v.field("phase", phase);
        v.field("amplitude", amplitude);
    }
};

}  // namespace engine
