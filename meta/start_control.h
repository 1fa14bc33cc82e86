#pragma once
// Starts the waiting run: the first press on the play area (a touch or a click that no widget
// takes) or the first press of space or an arrow key calls the handlers bound to `onStart`
// (the run controller's "Play"), once. The press that starts the run goes on steering, so
// a player can put a finger down and run.

#include "engine/engine.h"

class StartControl : public engine::Component {
public:
    engine::HandlerList onStart;

    /// Whether the run has been started by this control.
    bool started() const { return started_; }

    void visitFields(engine::FieldVisitor& v) override { v.field("onStart", onStart.bindings); }
    void onFrame() override;

private:
    static bool startPressed();
    bool started_ = false;
};
