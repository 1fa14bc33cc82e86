#pragma once
// A level part the runner flies across: an arc from the air line's own position to the start
// of the next part, `flyHeight` times `flyCurve` above the straight line between them. The
// elements under it are spread along the arc when the level is built.

#include "core/level_part.h"
#include "engine/float_curve.h"

class AirLine : public LevelPart {
public:
    /// Turns the air line along the incoming direction and lays out its elements; nothing
    /// without a part before and after it.
    void Init() override;
    /// Point of the flight arc: the ground track follows the clamped fraction, the height the
    /// unclamped one.
    engine::Vec3 GetPointAtTime(float t) override;
    /// Along the line to the next part, the same for every t.
    engine::Quat GetDirectionAtTime(float t) override;
    float Length() override { return length; }
    /// `length` ahead of the air line along the incoming direction.
    engine::Vec3 EndPoint() override;
    /// The flight leaves in the direction it was entered.
    engine::Vec3 OutDirection() override;
    bool IsAirLine() override { return true; }
    /// Whoosh, then the character is told it flies.
    void Enter() override;
    void Exit() override;

    /// The last point GetPointAtTime computed.
    const engine::Vec3& FlyingPosition() const { return flyingPosition; }

    void visitFields(engine::FieldVisitor& v) override;

    float length = 100.f;
    /// Height profile over the fraction of the flight.
    engine::FloatCurve flyCurve = engine::FloatCurve::Constant(0.f, 1.f, 1.f);
    float flyHeight = 3.f;

private:
    /// Where the flight lands: the next part, or the end point while there is none.
    engine::Vec3 LandingPoint();

    engine::Vec3 flyingPosition{0.f};
};
