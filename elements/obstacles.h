#pragma once
// Obstacles hurt the runner: deadly ones end the run at once, the others take 10 wealth
// points per contact. Some move on their own; some break or lose a block where she hits them.

#include "elements/element.h"
#include "engine/tween/tween.h"

/// Wealth an obstacle's hit takes away.
inline constexpr int kHarm = 10;

/// An obstacle kind without behaviour; one placed in a level does nothing.
class Obstacle : public Element {
public:
    void Init() override {}
    void OnHit(IPlayerCollider*) override {}
};

/// Deadly.
class SimpleObstacle : public Element {
public:
    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
};

/// Deadly; its moving part goes back and forth between two local positions.
class PatrolObstacle : public Element {
public:
    engine::Vec3 start{0.f};
    engine::Vec3 end{0.f};
    /// Seconds per leg, and the pause before each.
    float time = 1.f;
    float delay = 0.5f;
    engine::tween::Ease ease = engine::tween::Ease::Linear;
    engine::Ref<engine::GameObject> move;
    /// Shifts the pause by up to half a second either way and starts from the other end.
    bool random = false;
    engine::tween::SequenceHandle mySequence;

    void Init() override;
    void OnHit(IPlayerCollider* collider) override;
    bool MovesOnItsOwn() const override { return mySequence.active(); }
    void SetAwake(bool awake) override { mySequence.setAsleep(!awake); }
    void ManualValidate() override;
    void visitFields(engine::FieldVisitor& v) override;
};

/// Deadly; its moving part turns round and round.
class SpinObstacle : public Element {
public:
    /// Local Euler angles reached at the end of one turn.
    engine::Vec3 end{0.f};
    float time = 1.f;
    engine::tween::Ease ease = engine::tween::Ease::Linear;
    engine::Ref<engine::GameObject> move;
    engine::tween::SequenceHandle mySequence;

    void Init() override;
    void OnHit(IPlayerCollider* collider) override;
    bool MovesOnItsOwn() const override { return mySequence.active(); }
    void SetAwake(bool awake) override { mySequence.setAsleep(!awake); }
    void visitFields(engine::FieldVisitor& v) override;
};

/// A wall of blocks, each showing one of its material variants; breaks on the first hit.
class MaterialObstacle : public Element {
public:
    /// One holder per block; its children are the variants.
    std::vector<engine::Ref<engine::GameObject>> blockMaterials;
    /// Variant per block; above 2 asks for a random one.
    std::vector<int> values;

    int MinValue() const;
    void Init() override;
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void visitFields(engine::FieldVisitor& v) override;
};

/// Flies apart on the first hit.
class BreakObstacle : public Element {
public:
    std::vector<engine::Ref<engine::GameObject>> fragments;

    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
    void visitFields(engine::FieldVisitor& v) override;
};

/// Random target angles of pieces that spin away: a random rotation of (1, 1, 1) times a
/// whole number from 30 to 89.
engine::Vec3 RandomSpinAngles();
