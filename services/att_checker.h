#pragma once
// The start-up screen: shows the app's name for about five seconds, then hands over to the
// gameplay scene (which asks for consent first when there is none). It leaves room for a
// tracking-permission request on platforms that need one, but makes none.

#include "engine/engine.h"
#include "engine/ui/widgets.h"

class ATTChecker : public engine::Component {
public:
    engine::Ref<engine::ui::Text> titleTxt;

    void visitFields(engine::FieldVisitor& v) override { v.field("titleTxt", titleTxt); }

    /// Hands over without the screen's wait, for a run nobody watches. Only once the screen
    /// has started, as the boot objects beside it then have too: false before that, and
    /// after the hand-over has been asked for once.
    bool HandOverNow();

protected:
    void onStart() override;

private:
    engine::Routine HandOver();
    void LoadGameplay();

    engine::RoutineHandle waiting_;
    bool started_ = false;
    bool handedOver_ = false;
};
