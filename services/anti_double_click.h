#pragma once
// Keeps a button from taking a second tap too soon: after a tap its graphic lets the pointer
// through for `antiTime` seconds of game time (so a frozen game keeps it blocked).

#include "engine/engine.h"
#include "engine/ui/widgets.h"

class AntiDoubleClick : public engine::Component {
public:
    float antiTime = 0.5f;
    /// The graphic on the same object, found when this is created.
    engine::Ref<engine::ui::Image> MaskableGraphic;
    /// Time left of the block.
    float timeSinceAnti = 0.f;

    /// The graphic was tapped.
    void OnPointerClick();

    void visitFields(engine::FieldVisitor& v) override { v.field("antiTime", antiTime); }

    void onFrame() override;

protected:
    void onCreate() override;

private:
    void Block(bool blocked);

    // What lets taps through the graphic's object: its canvas group, made when it has none.
    engine::Ref<engine::ui::CanvasGroup> group_;
    bool groupBlockedBefore_ = true;
};
