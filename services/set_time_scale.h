#pragma once
// The control of the slow-motion overlay: lets the player go on at normal speed.

#include "engine/engine.h"

class SetTimeScale : public engine::Component {
public:
    /// Time scale back to 1; the overlay hides itself.
    void Setime();

protected:
    /// Binds the button on the same object.
    void onCreate() override;
};
