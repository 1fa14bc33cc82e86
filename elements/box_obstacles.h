#pragma once
// Obstacles of side-by-side slots across the road, counted from the negative x side: the
// slot the runner is in when she touches one takes the hit.

#include "elements/element.h"

/// One column of stacked boxes; its box shape always spans the boxes standing.
class ColumnBox : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> boxCollider;

    int Height() const { return height; }
    /// Shows the lowest `h` boxes (hides the column at 0) and fits the shape around them.
    void SetHeight(int h);
    void Increase() { SetHeight(height + 1); }
    void Decrease() { SetHeight(height - 1); }

    void visitFields(engine::FieldVisitor& v) override { v.field("boxCollider", boxCollider); }

private:
    int height = 0;
};

/// Columns of boxes: a hit takes one box off the column in the runner's slot.
class BoxObstacle : public Element {
public:
    std::vector<engine::Ref<ColumnBox>> columns;
    std::vector<int> heights;

    void Init() override;
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void visitFields(engine::FieldVisitor& v) override;
};

/// A row of cubes, each absorbing a number of hits; a hit cube spins away and shrinks.
class CubeObstacle : public Element {
public:
    std::vector<engine::Ref<engine::GameObject>> cubes;
    std::vector<int> values;

    /// Shows the cubes with hits left, and takes the slot width from the first cube.
    void Init() override;
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void visitFields(engine::FieldVisitor& v) override;

private:
    // Measured at set-up: a hit cube shrinks to nothing, and the first cube's width must
    // not take every slot with it.
    float slotWidth = 0.f;
};

/// Slot of n slots of width w, centred on x = 0, that local x falls in; -1 outside them.
int SlotAt(float x, float w, int n);
