#pragma once
// Keeps its object turned the way the main camera looks, so a flat picture always faces the
// player.

#include "engine/engine.h"

class BillboardObject : public engine::Component {
public:
    // After the per-frame callbacks, so the camera has already moved this frame.
    void onLateFrame() override;
};
