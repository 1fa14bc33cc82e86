#pragma once
// The contract of every part of a level: road and slide segments, air lines and finish
// lines. The level runner asks the current part for a point and a heading at a fraction of
// its length every frame.

#include "engine/engine.h"

class LevelPart : public engine::Component {
public:
    /// Builds the part; called once at level set-up, before Length is read.
    virtual void Init() = 0;
    /// World position at fraction t of the part's length (0 start, 1 end).
    virtual engine::Vec3 GetPointAtTime(float t) = 0;
    /// World rotation of a runner at fraction t, facing along the part.
    virtual engine::Quat GetDirectionAtTime(float t) = 0;
    virtual float Length() = 0;
    virtual engine::Vec3 EndPoint() = 0;
    virtual engine::Vec3 OutDirection() = 0;
    virtual bool IsAirLine() = 0;
    virtual bool IsSlideLine() { return isSlideLine; }
    virtual void Enter() {}
    virtual void Exit() {}

    /// The width of the road, always 3 world units.
    float Width() const { return 3.f; }
    float Speed() const { return speed; }
    /// Shows or hides every environment decoration below this part, inactive ones included.
    void SetActiveEnvironment(bool _active);

    void visitFields(engine::FieldVisitor& v) override {
        v.field("speed", speed);
        v.field("IsSlideLine", isSlideLine);
    }

    float speed = 10.f;
    engine::Ref<LevelPart> Backward;
    engine::Ref<LevelPart> Next;

protected:
    bool isSlideLine = false;

private:
    // The decorations below the part, gathered on first use (a built level does not change
    // shape), so that part changes during a run do not search the hierarchy.
    std::vector<engine::Ref<engine::GameObject>> environment_;
    bool environmentGathered_ = false;
};
