/*
 * Lays a flight between two neighbouring parts: the heading comes from the part before, the
 * landing point from the part after. Both must be linked and in place before Init runs, since it
 * bakes the element positions from them, while the point and heading queries read the transforms
 * afresh on each call.
 */
#include "track/air_line.h"

#include "core/character.h"
#include "track/flight_arc.h"
#include "track/runner_notice.h"

#include "elements/element.h"

#include <algorithm>

using engine::Quat;
using engine::Vec3;

void AirLine::visitFields(engine::FieldVisitor& v) {
    LevelPart::visitFields(v);
    v.field("length", length);
    v.field("flyCurve", flyCurve);
    v.field("flyHeight", flyHeight);
}

Vec3 AirLine::OutDirection() {
    // Without a part before it, the air line's own heading stands in.
    LevelPart* before = Backward.get();
    return before ? before->OutDirection() : transform().forward();
}

Vec3 AirLine::EndPoint() {
    return transform().position() + OutDirection() * length;
}

Vec3 AirLine::LandingPoint() {
    LevelPart* next = Next.get();
    return next ? next->transform().position() : EndPoint();
}

Vec3 AirLine::GetPointAtTime(float t) {
    flyingPosition =
        FlightArcPoint(transform().position(), LandingPoint(), t, flyHeight, flyCurve);
    return flyingPosition;
}

Quat AirLine::GetDirectionAtTime(float) {
    return engine::lookRotation(engine::normalize(LandingPoint() - transform().position()),
                                engine::kUp);
}

void AirLine::Init() {
    LevelPart* before = Backward.get();
    if (!before || !Next) return;
    std::vector<Element*> elements = gameObject().getComponentsInChildren<Element>();
    // The turn comes before the loop because the arc points are converted into this rotated local
    // space.
    transform().setRotation(engine::lookRotation(before->OutDirection(), engine::kUp));
    const float count = static_cast<float>(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        // Four elements get t = 0.2, 0.35, 0.5 and 0.65; 0.8 is never reached. With no elements
        // the loop, and so the division, is skipped.
        const float t = 0.2f + 0.6f * (static_cast<float>(i) / count);
        const Vec3 onArc = transform().inverseTransformPoint(GetPointAtTime(t));
        engine::Transform& et = elements[i]->transform();
        // Local x is kept, so an element's sideways offset survives.
        et.setLocalPosition(Vec3(et.localPosition().x, onArc.y, onArc.z));
    }
}

ENGINE_REGISTER_COMPONENT(AirLine, "AirLine");

void AirLine::Enter() {
    track::PlayEntrySound();
    if (Character* c = track::RunningCharacter()) c->ToggleInAirLine(true);
}

void AirLine::Exit() {
    if (Character* c = track::RunningCharacter()) c->ToggleInAirLine(false);
}
