#pragma once
// The player's side of contacts: the relay on the character's body that turns trigger
// contacts into element hits while a run is being played, and the finish trigger.

#include "elements/element.h"

/// Passes a contact of one of the player's shapes on to the element touched: only during
/// play, only with shapes on an element layer of "GameConst", and only when the touched
/// object or one above it carries an element, which gets `source` as the collider.
void RelayPlayerContact(engine::Collider& other, IPlayerCollider& source);

/// Relays the contacts of the player's body shape (on the same object) to the elements.
class OnPlayerHit : public engine::Component, public IPlayerCollider {
public:
    void onTriggerEnter(engine::Collider& other) override { RelayPlayerContact(other, *this); }
};

/// At the end of the finish track: the player touching it lands the run on the stage.
class WinTrigger : public engine::Component {
public:
    /// The physics layer of the player.
    int playerLayer = 0;

    /// Hides itself and lands the run; other layers are ignored (whatever the run's state).
    void onTriggerEnter(engine::Collider& other) override;

    void visitFields(engine::FieldVisitor& v) override { v.field("playerLayer", playerLayer); }
};
