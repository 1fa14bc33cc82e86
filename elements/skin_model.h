#pragma once
// The look of a blob body skin: the colour its effects take and the bubble it rolls in
// once only its body is left.

#include "engine/engine.h"

class SkinModel : public engine::Component {
public:
    engine::Color mainColor = engine::Color::white();
    engine::Ref<engine::GameObject> bubble;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("mainColor", mainColor);
        v.field("bubble", bubble);
    }
};
