#pragma once
// The rewarded jump: touching the offer freezes the run and asks for a rewarded video; the
// reward restores the time, makes the wall before it passable (when it guards one) and
// throws the runner into a jump. Without a video the overlay's control, shown 1.5 s of real
// time later, lets the player go on.

#include "elements/element.h"

#include <vector>

class RvJump : public Element {
public:
    /// The wall the offer belongs to (a material obstacle when `isBig`).
    engine::Ref<Element> element;
    /// The visible offer, shown only while an advertisement can be shown.
    engine::Ref<engine::GameObject> model;
    /// The offer guards a wall, whose shapes are switched off after the reward.
    bool isBig = false;
    /// The wall's shapes, gathered 1.5 s of real time after the offer starts.
    std::vector<engine::Ref<engine::Collider>> colliders;

    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onStart() override;

private:
    engine::Routine Offer();
    static bool AdReady();

    // The wall's shapes as found, before they become references in `colliders`.
    std::vector<engine::Collider*> gathered_;
};
