/*
 * Runs a bonus flight along the part's own forward axis, so it needs no neighbouring part. Enter
 * raises the active flag, shows the balloons and takes over the runner's lane; while the flag is
 * up, each frame sets every balloon's opacity from its distance to her head; Exit lowers the flag
 * and gives the lane back.
 */
#include "track/finish_line_plus.h"

#include "core/character.h"
#include "elements/bonus_coin_element.h"
#include "track/flight_arc.h"
#include "track/runner_notice.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(FinishLinePlus, "FinishLinePlus");

void FinishLinePlus::visitFields(engine::FieldVisitor& v) {
    LevelPart::visitFields(v);
    v.field("flyCurve", flyCurve);
    v.field("flyHeight", flyHeight);
    v.field("length", length);
    v.field("colors", colors);
    v.field("textColors", textColors);
    v.field("start", start);
    v.field("spacing", spacing);
    v.field("minFogDistance", minFogDistance);
    v.field("maxFogDistance", maxFogDistance);
    v.field("bonusElements", bonusElements);
}

engine::Vec3 FinishLinePlus::OutDirection() {
    return engine::normalize(transform().rotation() * engine::kForward);
}

engine::Vec3 FinishLinePlus::EndPoint() {
    return transform().position() + OutDirection() * length;
}

engine::Vec3 FinishLinePlus::GetPointAtTime(float t) {
    flyingPosition = FlightArcPoint(transform().position(), EndPoint(), t, flyHeight, flyCurve);
    return flyingPosition;
}

engine::Quat FinishLinePlus::GetDirectionAtTime(float) {
    return engine::lookRotation(OutDirection(), engine::kUp);
}

void FinishLinePlus::Init() {
    for (auto& item : bonusElements)
        if (BonusCoinElement* b = item.get()) b->PrepareFade();
}

void FinishLinePlus::Enter() {
    active = true;
    for (auto& item : bonusElements)
        if (BonusCoinElement* b = item.get()) b->gameObject().setActive(true);
    track::PlayEntrySound();
    if (Character* c = track::RunningCharacter()) {
        c->Jump();
        c->HoldToLane(0.f);
    }
}

void FinishLinePlus::Exit() {
    active = false;
    if (Character* c = track::RunningCharacter()) c->ReleaseLane();
}

// The negated test also sends reversed or not-a-number limits to the hard edge.
float FinishLinePlus::FadeAlpha(float distance, float minFog, float maxFog) {
    // Equal distances would divide by zero: the fade is then a hard edge at that distance.
    if (!(maxFog > minFog)) return distance <= minFog ? 1.f : 0.f;
    // With limits 20 and 25, a distance of 22 gives 1 - 2/5 = 0.6; the clamp holds the result
    // within 0 to 1.
    return 1.f - std::clamp((distance - minFog) / (maxFog - minFog), 0.f, 1.f);
}

void FinishLinePlus::onFrame() {
    // Outside the flight the balloons keep the opacity they were last given.
    if (!active) return;
    Character* c = track::RunningCharacter();
    engine::GameObject* head = c ? c->Head() : nullptr;
    // Without a running character or a head there is nothing to measure from, so this frame
    // changes no opacity.
    if (!head) return;
    const engine::Vec3 eye = head->transform().position();
    for (auto& item : bonusElements)
        if (BonusCoinElement* b = item.get())
            b->SetAlpha(FadeAlpha(glm::distance(b->transform().position(), eye), minFogDistance,
                                  maxFogDistance));
}
