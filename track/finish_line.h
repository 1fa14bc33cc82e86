#pragma once
// The last part of every level: a short slide that leads the runner off the track, with an
// end marker the finish stage is placed from.

#include "track/group_path.h"

class FinishLine : public RoadCreator::GroupPath2 {
public:
    /// The end marker; after a build it sits on the last control point.
    engine::Ref<engine::Transform> finalPoint;

    void CreateRoad() override;
    /// Whoosh, then the run controller places and shows the finish stage.
    void Enter() override;
    void Exit() override;

    void visitFields(engine::FieldVisitor& v) override;

protected:
    float MeshHalfWidth() override { return 3.f; }
};
