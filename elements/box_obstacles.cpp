/*
 * Turns the place of a contact into a slot of the obstacle and lets the column or cube there
 * absorb the hit. Both obstacles take the source's local x, ask SlotAt for the index, lower the
 * run's wealth and take one off that slot's count; a contact outside the slots or on a used-up one
 * costs nothing. BoxObstacle copies its heights into the columns at Init and counts down there,
 * while CubeObstacle counts down in its values list itself.
 */
#include "elements/box_obstacles.h"

#include "elements/obstacles.h"
#include "elements/player_behavior_controller.h"
#include "engine/tween/tween.h"
#include "meta/sound_manager.h"

#include <algorithm>
#include <cmath>

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(ColumnBox, "ColumnBox");
ENGINE_REGISTER_COMPONENT(BoxObstacle, "BoxObstacle");
ENGINE_REGISTER_COMPONENT(CubeObstacle, "CubeObstacle");

namespace {

/// Local x, in `obstacle`'s space, of the object that carries the contact source.
float SourceX(const engine::Component& obstacle, IPlayerCollider* collider) {
    // The interface is cast across to the component behind it to get a position. If that fails,
    // the NAN returned becomes slot -1 in SlotAt, and the hit is ignored.
    auto* source = dynamic_cast<engine::Component*>(collider);
    if (!source || !source->hasGameObject()) return NAN;
    return obstacle.transform().inverseTransformPoint(source->transform().position()).x;
}
}  // namespace

int SlotAt(float x, float w, int n) {
    // With w = 2 and n = 3 the slots span -3 to 3. An x of 0.5 gives 3.5 / 6 * 3 = 1.75, slot 1; x
    // = -3 is still slot 0, while x = 3 gives 3 and is outside.
    const float span = w * static_cast<float>(n);
    const float slot = std::floor(((x + span * 0.5f) / span) * static_cast<float>(n));
    // The test is written as a negated range because a NaN fails both comparisons and so ends up
    // here. A width or count of 0 divides by zero and is caught the same way, before the cast to
    // int, which is undefined for such values.
    if (!(slot >= 0.f && slot < static_cast<float>(n))) return -1;  // outside, or not a number
    return static_cast<int>(slot);
}

void ColumnBox::SetHeight(int h) {
    height = h;
    if (h == 0) {
        gameObject().setActive(false);
        return;
    }
    engine::Transform& column = transform();
    // Child order is stacking order: child 0 must be the lowest box, since boxes are hidden from
    // the last child down.
    for (int k = 0; k < column.childCount(); ++k) column.child(k)->gameObject().setActive(k < h);
    if (column.childCount() == 0 || !boxCollider) return;
    const float s = column.child(0)->localScale().x;
    // The boxes are taken as cubes as wide as the first one. With s = 0.5 and h = 3 the shape is
    // 1.5 high and centred at 0.75, so its bottom stays at the column's origin.
    boxCollider->setCenter({0.f, s * static_cast<float>(h) * 0.5f, 0.f});
    boxCollider->setSize({s, s * static_cast<float>(h), s});
}

void BoxObstacle::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("columns", columns);
    v.field("heights", heights);
}

void BoxObstacle::Init() {
    // The shorter list decides; surplus columns or heights are left alone.
    const size_t n = std::min(columns.size(), heights.size());
    for (size_t i = 0; i < n; ++i)
        if (columns[i]) columns[i]->SetHeight(heights[i]);
}

void BoxObstacle::OnHit(IPlayerCollider* collider) {
    // The first column's lowest box gives the width of every slot, even when that column is
    // already hidden, so it has to exist and the columns must be equally wide.
    if (columns.empty() || !columns[0] || columns[0]->transform().childCount() == 0) return;
    const float w = columns[0]->transform().child(0)->localScale().x;
    const int index = SlotAt(SourceX(*this, collider), w, static_cast<int>(columns.size()));
    if (index < 0) return;
    ColumnBox* column = columns[static_cast<size_t>(index)].get();
    if (!column || column->Height() < 1) return;
    if (PlayerBehaviorController* wealth = PlayerBehaviorController::OfRun())
        wealth->Decrease(collider, kHarm);
    // Taking the last box sets the height to 0, which hides the whole column; later hits in this
    // slot stop at the height check above.
    column->SetHeight(column->Height() - 1);
    SoundManager::Play("hit-01", 1.f);
}

void CubeObstacle::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("cubes", cubes);
    v.field("values", values);
}

void CubeObstacle::Init() {
    if (!cubes.empty() && cubes[0]) slotWidth = cubes[0]->transform().localScale().x;
    const size_t n = std::min(cubes.size(), values.size());
    for (size_t i = 0; i < n; ++i)
        if (cubes[i]) cubes[i]->setActive(values[i] > 0);
}

void CubeObstacle::OnHit(IPlayerCollider* collider) {
    const int index = SlotAt(SourceX(*this, collider), slotWidth, static_cast<int>(cubes.size()));
    // A cube without a matching value is inert, as the values list may be shorter than the cubes.
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return;
    int& value = values[static_cast<size_t>(index)];
    if (value <= 0) return;
    if (PlayerBehaviorController* wealth = PlayerBehaviorController::OfRun())
        wealth->Decrease(collider, kHarm);
    value -= 1;
    if (engine::GameObject* cube = cubes[static_cast<size_t>(index)].get()) {
        tw::rotateLocal(cube->transform(), RandomSpinAngles(), 0.5f, tw::RotateMode::FastBeyond360);
        tw::scaleTo(cube->transform(), 0.f, 0.5f);
    }
}
