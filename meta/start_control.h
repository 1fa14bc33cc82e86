#pragma once
// Starts the waiting run: the first press on the play area (a touch or a click that no widget
// takes) or the first press of space or an arrow key calls the handlers bound to `onStart`
// (the run controller's "Play"), once. The press that starts the run goes on steering, so
// a player can put a finger down and run. A press that lands just beside a button is taken
// for a missed button and starts nothing.

#include "engine/engine.h"

class StartControl : public engine::Component {
public:
    /// How far around a button a press starts nothing, in units of the 1080 x 1920 layout:
    /// 24 dp on the phone it is made for (1080 pixels at 480 dots per inch).
    static constexpr float NEAR_BUTTON = 72.f;

    engine::HandlerList onStart;

    /// Whether the run has been started by this control.
    bool started() const { return started_; }

    void visitFields(engine::FieldVisitor& v) override { v.field("onStart", onStart.bindings); }
    void onFrame() override;

private:
    static bool startPressed();
    /// Whether `point` (screen pixels) lies on or near a button that can be pressed.
    static bool nearAButton(engine::Vec2 point);
    bool started_ = false;
};
