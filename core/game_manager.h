#pragma once
// The boot object: 60 frames a second, survives scene loads, starts the analytics
// conversion request and makes sure the ads singleton exists.

#include "engine/engine.h"

class GameManager : public engine::Component {
protected:
    void onCreate() override;
};
