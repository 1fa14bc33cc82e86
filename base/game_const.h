#pragma once
// The settings asset "GameConst": the layers of the player's contact handlers.

#include "engine/engine.h"

class GameConst : public engine::Component {
public:
    int characterLayer = 0;
    engine::LayerMask elementLayer;

    /// The loaded asset; an asset with defaults when the resource is missing.
    static GameConst& Data();

    void visitFields(engine::FieldVisitor& v) override {
        v.field("characterLayer", characterLayer);
        v.field("elementLayer", elementLayer);
    }

private:
    static inline GameConst* data = nullptr;
};
