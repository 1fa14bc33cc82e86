#pragma once
// GameDebug: the frame time on the debug overlay, and buttons that skip to the next or the
// previous level (no lower bound: "Prev" on level 1 gives level 0).

#include "engine/engine.h"
#include "engine/immediate_gui.h"

class GameDebug : public engine::Component, public engine::GuiClient {
public:
    /// Show the overlay.
    bool debug = false;
    /// Smoothed real frame time.
    float deltaTime = 0.f;

    void onFrame() override;
    void onGui(engine::ImmediateGui& gui) override;

    void visitFields(engine::FieldVisitor& v) override { v.field("debug", debug); }

private:
    void SkipLevels(int by);
};
