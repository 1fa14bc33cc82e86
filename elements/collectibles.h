#pragma once
// Pickups: money, healthy and fast food, and keys. Each reacts once: it changes the run's
// reward, the wealth meter or the profile, plays its sound and hides itself.

#include "elements/element.h"

/// A tenth of a gem; its sparkle goes on under the pool after the coin is gone.
class CoinElement : public Element {
public:
    engine::Ref<engine::GameObject> earnCoinFx;

    void Init() override;
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void visitFields(engine::FieldVisitor& v) override;
};

/// Raises the wealth meter.
class healthyFoodElement : public Element {
public:
    int amount = 10;

    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void visitFields(engine::FieldVisitor& v) override;
};

/// Lowers the wealth meter.
class FastFoodElement : public Element {
public:
    int amount = 10;

    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void visitFields(engine::FieldVisitor& v) override;
};

/// A key for the chest room.
class KeyElement : public Element {
public:
    engine::Ref<engine::GameObject> fx;

    void Init() override;
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void visitFields(engine::FieldVisitor& v) override;
};

/// Hands a pickup's effect to the pool so it outlives the element, and shows it.
void DetachEffect(engine::GameObject* effect);
/// How many pickups under `root` hand an effect to the pool when reached.
size_t DetachableEffects(const engine::GameObject& root);
