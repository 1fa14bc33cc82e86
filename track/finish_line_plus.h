#pragma once
// A flying finish part: the runner jumps in and flies `length` ahead along a row of bonus
// balloons that fade in as she comes near. The flight carries her over the row's centre line,
// from which every balloon of the row is in reach, wherever on the road she took off.

#include "core/level_part.h"
#include "engine/float_curve.h"

class BonusCoinElement;

class FinishLinePlus : public LevelPart {
public:
    /// Gives each balloon its own materials now rather than on its first fade in play.
    void Init() override;
    /// The flight from the part's position to its end point, `flyHeight` times `flyCurve`
    /// above the straight line: the ground track by the clamped fraction, the height by t.
    engine::Vec3 GetPointAtTime(float t) override;
    /// Along the part's own forward axis, the same for every t.
    engine::Quat GetDirectionAtTime(float t) override;
    float Length() override { return length; }
    engine::Vec3 EndPoint() override;
    /// The part's own forward axis.
    engine::Vec3 OutDirection() override;
    bool IsAirLine() override { return false; }
    /// Shows the balloons, whooshes, makes the runner jump and holds her to the row.
    void Enter() override;
    /// Lets her steer again.
    void Exit() override;

    /// Opacity of a balloon `distance` from the runner's head: 1 within `minFog`, 0 beyond
    /// `maxFog`, linear between.
    static float FadeAlpha(float distance, float minFog, float maxFog);

    void visitFields(engine::FieldVisitor& v) override;
    void onFrame() override;

    engine::FloatCurve flyCurve = engine::FloatCurve::Constant(0.f, 1.f, 1.f);
    float flyHeight = 3.f;
    float length = 10.f;
    /// Looks and layout values for editing tools; nothing reads them in a run.
    std::vector<engine::Color> colors;
    std::vector<engine::Color> textColors;
    float start = 25.f;
    float spacing = 5.f;
    float minFogDistance = 20.f;
    float maxFogDistance = 25.f;
    std::vector<engine::Ref<BonusCoinElement>> bonusElements;
    bool active = false;

    const engine::Vec3& FlyingPosition() const { return flyingPosition; }

private:
    engine::Vec3 flyingPosition{0.f};
};
