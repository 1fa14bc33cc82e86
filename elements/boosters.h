#pragma once
// Boosters help the runner: jump pads and springs throw her into a jump (on every contact),
// a speed pad speeds the run up once, and the slide coin toggler picks which block of each
// block element below it is shown.

#include "elements/element.h"

class Kicker : public Element {
public:
    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
};

/// An inert pad.
class MegaKicker : public Element {
public:
    void Init() override {}
    void OnHit(IPlayerCollider*) override {}
};

class Springs : public Element {
public:
    /// The part that pops up (and stays up).
    engine::Ref<engine::GameObject> model;

    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
    void visitFields(engine::FieldVisitor& v) override;
};

/// One use: its shapes go off and the run speeds up for a while.
class SpeedUp : public Element {
public:
    void Init() override {}
    void OnHit(IPlayerCollider* collider) override;
};

/// When it starts, shows one random block of each active block element below it, one block
/// element after the other, two frames each.
class SlideCoinsTogller : public engine::Component {
protected:
    void onStart() override;

private:
    engine::Routine Toggle();
};
