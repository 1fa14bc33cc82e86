#pragma once
// The control of the slow-motion overlay: lets the player go on at normal speed.

#include "engine/engine.h"

class SetTimeScale : public engine::Component {
public:
    /// Time scale back to 1; the overlay hides itself.
    void Setime();
    /// Binds the button on the same object, once. The run binds it at set-up, so that the
    /// overlay's first showing, in play, allocates nothing; a showing before that binds it too.
    void BindButton();

protected:
    void onCreate() override { BindButton(); }

private:
    bool bound_ = false;
};
