#pragma once
// The contract of every part of a level: road and slide segments, air lines and finish
// lines. The level runner asks the current part for a point and a heading at a fraction of
// its length every frame.

#include "engine/engine.h"

/// What building a part takes, estimated from its data before anything is built.
struct BuildCost {
    double samples = 0;     // road samples (each with its frame and mesh vertices)
    double curveSteps = 0;  // steps of the walks along the turns

    BuildCost& operator+=(const BuildCost& o) {
        samples += o.samples;
        curveSteps += o.curveSteps;
        return *this;
    }
    /// Whether it stays within the given bounds (false for a cost that is not a number).
    bool within(const BuildCost& bound) const {
        return samples <= bound.samples && curveSteps <= bound.curveSteps;
    }
};

class LevelPart : public engine::Component {
public:
    /// The most one part may take to build (10 km of road), and a whole level.
    static constexpr BuildCost MAX_PART_COST{20'000, 20'000'000};
    static constexpr BuildCost MAX_LEVEL_COST{250'000, 100'000'000};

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
    /// Parts that build geometry say what it will take; the rest take nothing.
    virtual BuildCost EstimateBuildCost() const { return {}; }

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
