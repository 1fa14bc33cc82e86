#pragma once
// A button's way to another screen: its handler "Open" loads `sceneName` in single mode.

#include "engine/engine.h"

#include <string>

class SceneLink : public engine::Component {
public:
    std::string sceneName;

    void Open();

    void visitFields(engine::FieldVisitor& v) override { v.field("sceneName", sceneName); }
    void visitHandlers(engine::HandlerVisitor& v) override;
};
