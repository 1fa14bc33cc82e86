#pragma once
// Text drawn in the world (a label over the finish stage) rather than on a screen canvas. It
// lies in its object's x-y plane and reads along +x seen from the -z side (mirrored from the
// other side, so that it reads from both); the text fields
// are those of a UI text, so code that writes a label works with either.

#include "engine/ui/widgets.h"

namespace engine {

class TextMesh : public ui::Text {
public:
    /// World height of one line of text (before the object's scale).
    float characterSize = 1.f;
    /// Dark rim around the letters, as a fraction of the line height (0 for none).
    float outline = 0.08f;

    void visitFields(FieldVisitor& v) override {
        ui::Text::visitFields(v);
        v.field("characterSize", characterSize);
        v.field("outline", outline);
    }
};

}  // namespace engine
