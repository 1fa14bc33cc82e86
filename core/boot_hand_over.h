#pragma once
// Hands the boot scene over to the next scene once the boot objects have had their first
// frame, in which they start the analytics sign-in and mark themselves to survive.

#include "engine/engine.h"

#include <string>

class BootHandOver : public engine::Component {
public:
    std::string nextScene = "Gameplay";

    void visitFields(engine::FieldVisitor& v) override { v.field("nextScene", nextScene); }

protected:
    void onStart() override;

private:
    engine::Routine HandOver();
};
