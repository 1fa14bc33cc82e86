/*
 * Extends the base road build with an end marker and tells the run controller when the runner
 * enters and leaves.
 */
#include "track/finish_line.h"

#include "core/gameplay.h"
#include "track/runner_notice.h"

ENGINE_REGISTER_COMPONENT(FinishLine, "FinishLine");

void FinishLine::visitFields(engine::FieldVisitor& v) {
    LevelPart::visitFields(v);
    v.field("finalPoint", finalPoint);
    visitSlideFields(v);
}

void FinishLine::CreateRoad() {
    GroupPath2::CreateRoad();
    // Without control points there is no last one to read, so the marker keeps its place.
    if (finalPoint && !points.empty()) finalPoint->setLocalPosition(points.back());
}

void FinishLine::Enter() {
    track::PlayEntrySound();
    if (Gameplay::Instance) Gameplay::Instance->FiniLineEnter(true);
}

void FinishLine::Exit() {
    if (Gameplay::Instance) Gameplay::Instance->FiniLineEnter(false);
}
