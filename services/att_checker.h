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

protected:
    void onStart() override;

private:
    engine::Routine HandOver();
};
